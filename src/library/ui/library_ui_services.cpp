#include "library/ui/library_ui_services.h"

#include "library/library_provider.h"
#include "library/ui/catalogue_update.h"
#include "library/ui/downloads.h"
#include "library/ui/open_files.h"

#include <memory>

namespace {

// The library's operations that need the windows; the catalogue reading and
// the defaults of the later jobs stay the base class's.
class LibraryWindowsProvider final : public LibraryProvider {
public:
    void check_up2date(bool& flag) override { ::check_up2date(flag); }
    void update_cover_list() override { ::update_cover_list(); }
    void open_file() override { ::open_file(); }
    void do_download() override { ::do_download(); }
    void end_access() override { ::end_access(); }
    void stop_transfer_timers() override { ::stop_transfer_timers(); }
};

}  // namespace

void install_library_services()
{
    Provider<LibraryProvider>::install(std::make_unique<LibraryWindowsProvider>());
}
