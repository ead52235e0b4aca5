#include "library/transfer_state.h"

QString server_name;
QString local_file;
QString transfer_kind;
QString transfer_result;
bool transfer_busy = false;
bool catalogue_busy = false;
bool upload_busy = false;
QStringList batch_cover_files;
std::int16_t images_loaded = 0;
bool image_loaded_ok = false;

void reset_transfer_state()
{
    server_name.clear();
    local_file.clear();
    transfer_kind.clear();
    transfer_result.clear();
    transfer_busy = false;
    catalogue_busy = false;
    upload_busy = false;
    batch_cover_files.clear();
    images_loaded = 0;
    image_loaded_ok = false;
}
