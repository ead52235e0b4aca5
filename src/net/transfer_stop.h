#pragma once
// Ending a program in the middle of a transfer without leaving half a file.
//
// A program whose work is transfers (varevu) calls end_on_sigterm() at
// start. From then on SIGTERM ends it at once while no download into a file
// runs, as the default action would. While one runs (inside a
// TransferScope) the signal only asks for the stop: the transfer aborts at
// libcurl's next progress call (at least about once a second, also while a
// host sends nothing), its temporary file is removed, so the target keeps
// its old content or stays absent, and the program ends by SIGTERM as the
// scope closes, before anything more (a result value) is written.

namespace net {

// Installs the SIGTERM handler described above.
void end_on_sigterm();

// True once SIGTERM arrived while a transfer ran: every transfer still
// running aborts, and a new one fails before it asks anything of a host.
bool stop_requested();

// One download into a file. Declare it before the file object (AtomicFileWriter),
// so that the temporary file is gone when the scope ends the program.
class TransferScope {
public:
    TransferScope();
    ~TransferScope();
    TransferScope(const TransferScope&) = delete;
    TransferScope& operator=(const TransferScope&) = delete;
};

}  // namespace net
