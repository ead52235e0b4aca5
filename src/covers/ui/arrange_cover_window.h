#pragma once
// Applying the layout of the current cover type (Mode, Case_Type;
// covers/cover_layouts.h) to the active cover window and the main window.

class frm_cover;
class QString;

// Chooses the layout, applies it (window size, pictures, button place, the
// "&Multi-Print" item, button state and labels, status panel width), then
// places the guide lines. A layout step that fails ends that layout
// silently, the steps done staying done; without a cover window only the
// work-mode reset of the VHS, in-lay and text cover layouts and the whole
// text cover layout take effect.
void arrange_cover_window();
// The same for window (none: only the steps without one) in the cover type
// mode and case size case_type.
void arrange_cover_window(frm_cover* window, const QString& mode, const QString& case_type);

// Sets Line1 to Line6 of the active cover window for Mode and Case_Type,
// then logs text 21007 at level 3 (whether any line was set or not).
void place_guide_lines();
void place_guide_lines(frm_cover* window, const QString& mode, const QString& case_type);
