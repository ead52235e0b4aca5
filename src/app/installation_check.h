#pragma once
// The installation check that runs at every start, before the settings are
// read: it decides from the registry whether this is a first installation,
// an upgrade or a new user of an installed copy and sets the registry up
// accordingly, records the program folder and version, makes sure the
// companion programs and the paper templates are there (handing over to the
// updater Freshen and ending the program when one is missing), and makes the
// covers folder tree.
//
// Registry records it keeps (machine = local machine root, user = current
// user root):
//   machine Software\Tessaly\Jacketeer           installed, version, install_dir
//   machine Software\Tessaly\Jacketeer\Varevu    installed, version ("0.0.0" when missing)
//   machine Software\Tessaly\SHARED\Updater      installed, version "0.0.0" when missing
//   machine Software\Tessaly\SHARED\Templates    installed, version ("1.0.6" first, "0.0.0" when missing)
//   user    Software\Tessaly\Jacketeer           existing_user "1" and the pane defaults below it

#include <QString>

#include <functional>

class QObject;

struct InstallationFlags {
    bool first_install = false;    // nothing recorded, or a version older than 1.0.0
    bool upgrade_install = false;  // a recorded version older than this program's
    bool new_user = false;         // the current user has no existing_user mark
};

// The flags of the last check.
const InstallationFlags& installation_flags();
// Back to "no check yet" (all false, no registration running), for tests
// that run several start-ups in one process.
void reset_installation_flags();

// True while a companion that setup_registry started to record itself
// (its version, its keys) still runs: what it records is not there yet.
bool registrations_running();

// Runs then once no such companion runs any more, or once the first of them
// has been running for 10 s (one that hangs holds nothing up for good): at
// once when none runs, else from the event loop, looking again every 100 ms
// while context lives. Each look that finds them still at it is noted in the
// test log under waiter ("WAITER: waiting for the companions to record
// themselves"). What waits here is what reads their records or sends them a
// request: the version check, the catalogue request.
void after_registrations(QObject* context, const QString& waiter, std::function<void()> then);

// The whole check. May end the program (a missing component, a failed
// set_user_defaults).
void check_installation();

// Writes the defaults of a new user: the user's keys, the pane sizes and the
// existing_user mark, each only where no value is stored (the pane sizes
// recorded at the first exit stay). When the registry cannot be written the
// user is told (text "21092") and the program ends.
void set_user_defaults();

// Sets up the registry at a first installation or an upgrade. At a first
// installation the old trees are removed, but only when the machine key
// could be written and read back, so a store that cannot be written does not
// wipe the user's keys at every start. Starts the companions' own
// registration and runs the shell integration step.
void setup_registry();

// The default shell integration (the two list types registered for the
// program, the image-type registrations kept as they are) lives with the
// preferences; the main program installs it here. Without one the step is
// skipped.
void set_shell_integration_step(std::function<void()> step);

// The step the start runs right after the settings are read (the image-type
// registrations of a first installation or an upgrade, which need the user's
// choices); the main program installs it. Without one nothing runs.
void set_after_settings_step(std::function<void()> step);
void run_after_settings_step();
