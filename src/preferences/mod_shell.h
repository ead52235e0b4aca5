#pragma once
// Filling, read-back and registration of the shell integration lists
// (file_types.h holds the lists and the rows they stand for). Every
// operation works on integration_model(); none reports a failure: a registry
// step that fails is passed over and the next one runs.

#include <QString>

// Fills the lists: the tab from Shell_Tab; the eighteen image rows unticked;
// the two own types, each ticked when registered to the program; the context
// rows ticked as EXT_Open and EXT_Print; the default box as Default_APP; then
// the image rows read back (register_image_types(false)). Starts from empty
// lists and marks the model loaded.
void fill_integration_lists();

// For every extension of every image row: apply true registers or removes it
// by the row's tick; apply false reads it back into the row's tick. A row the
// filling found ticked and that is still ticked writes again only its
// extensions that are the program's: the read-back ticked it for one of
// them, and the others may be another program's.
void register_image_types(bool apply);

// Writes (add true) or removes (add false) one image extension ("jpg" with
// its dot) by the default box and the context ticks. With the box unticked
// the class's Open command goes; an unticked context row removes its verb.
void register_image_extension(const QString& extension, bool add);

// Tick row (from 1) of the image or own-types list when the extension is
// registered to the program. A row is never unticked here; a row number
// outside the list does nothing.
void read_back_image_type(const QString& extension, int row);
void read_back_other_type(const QString& extension, int row);

// The window's own steps, without the window:
// Load: lists held by a load that was not unloaded (the installation's) stay
// as they are, without a second filling; otherwise the lists start empty and
// are filled only when startup_done is set;
void load_integration_lists();
// the default box, an image row's tick (row from 0) and a context row's
// tick, held in the lists until OK;
void set_make_default(bool ticked);
void set_image_tick(int row, bool ticked);
void set_context_tick(int row, bool ticked);
// the Select All (true) and Remove All (false) buttons of the two lists;
void tick_all_image_types(bool ticked);
void tick_all_other_types(bool ticked);
// OK: Shell_Tab from the tab shown; Default_APP, EXT_Open and EXT_Print
// from the default box and the context rows (when the lists were filled);
// register_file_types, register_image_types(true), then the lists unloaded
// and the registration listener told. Cancel (unload_integration_model)
// changes no setting.
void confirm_integration();

// The upgrade's pass: the lists filled again, now with the user's EXT_Open,
// EXT_Print and Default_APP, then every image extension whose class is the
// program's written again with them and the rows read back unticked
// removed. An extension registered to another program, or to none, is left
// as it is, even in a row that another of its extensions ticked. The lists
// stay loaded for a later opening of the window.
void refill_and_apply_image_types();

// refill_and_apply_image_types at a first installation or an upgrade (as the
// last installation check found); nothing at an ordinary start. The start
// calls it right after the settings are read.
void apply_image_types_after_settings();
