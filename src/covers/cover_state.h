#pragma once
// A cover window as the printing side sees it, without its widgets: the
// public variables of the window and its three pictures. The cover window
// (covers/ui/frm_cover.h) is one; tests use plain objects.
//
// The window the renderers, the print and the cover-type switch act on is
// the active cover window. Its owner (the cover windows' module) installs a
// source for it; the answer is nullptr when no cover window is open or the
// one that was active has closed, and every user treats that as "no cover
// window": nothing is drawn, printed or switched.

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

// The three picture holders of a cover window. img_full carries a
// one-picture cover; img_left and img_right the two pictures of a
// two-picture cover (back and front, two disc labels, front and back of a
// jewel case insert).
enum class CoverImage { full, left, right };

class CoverState {
public:
    virtual ~CoverState() = default;

    // Public variables, in the order of the window's interface.
    QString cover_type;              // media type: "DVD", "CD", "VCD" ...
    QString last_mode;               // the cover type the window is laid out for
    std::int16_t last_type = 0;      // picture arrangement of last_mode (cover_types.h)
    bool switch_ = false;            // "Reverse" may exchange the two pictures
    std::int16_t import_ = 1;        // the picture the next loaded image fills: 1 left, 2 right
    std::int16_t Template_Type = 0;  // case-template code when the window was set up
    bool setting_focus = false;
    QString form_type;  // "Cover"
    bool print_me = false;
    QString cover_prefix;         // "Cover N"
    QString cover_title;          // title of the cover shown; empty until one is loaded
    QString cover_extended_type;  // the cover type at the last download
    std::int16_t my_id = 0;       // number among all child windows of the run
    // The image files downloads brought into the window: what its print
    // deletes when Delete_Covers is set (the user's own files never).
    QStringList fetched_files;

    // A picture holder's picture; a null image when it holds none.
    const QImage& picture(CoverImage which) const { return m_pictures[index(which)]; }
    bool has_picture(CoverImage which) const { return !picture(which).isNull(); }
    // A null image empties the holder.
    void set_picture(CoverImage which, const QImage& picture);

    bool image_visible(CoverImage which) const { return m_visible[index(which)]; }
    void set_image_visible(CoverImage which, bool visible);

protected:
    // A picture or its visibility changed: the window shows it.
    virtual void image_changed(CoverImage which) { (void)which; }

private:
    static std::size_t index(CoverImage which) { return static_cast<std::size_t>(which); }

    std::array<QImage, 3> m_pictures;
    std::array<bool, 3> m_visible{};
};

// The active cover window; nullptr when there is none.
CoverState* active_cover_state();

// Installs where the active cover window comes from; an empty function
// means there is none.
void set_active_cover_source(std::function<CoverState*()> source);
