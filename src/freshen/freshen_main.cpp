// Freshen, the updater. Any argument ("setupreg" from the installation
// check) makes it record its installation and end; without arguments it
// scans for the maker's products and runs the update wizard.

#include "freshen/ui/start_updater.h"

int main(int argc, char** argv)
{
    return freshen::start_updater(argc, argv);
}
