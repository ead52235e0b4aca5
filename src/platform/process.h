#pragma once
// Ends the process at once, as the classic programs' End statement did: no
// window is asked, nothing more runs. The test log gets "exit: CODE" first.

[[noreturn]] void end_process_now(int code = 0);
