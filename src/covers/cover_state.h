#pragma once
// A cover window as the printing side sees it, without its widgets: the
// public variables of the window and its three pictures. The cover window
// (covers/ui/frm_cover.h) is one; tests use plain objects.
//
// Whoever renders, previews or prints a cover is handed the window it acts
// on; a null window means "no cover window": nothing is drawn or printed.

#include <QImage>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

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
    // The case size (a Case_Type text) a "DVD Full Cover" layout is for; the
    // empty text for every other layout. The Cover Templates menu marks it
    // when the window becomes the active one, and the print preview offers
    // the papers of it.
    QString case_type;

    // A picture holder's picture; a null image when it holds none.
    const QImage& picture(CoverImage which) const { return m_pictures[index(which)]; }
    bool has_picture(CoverImage which) const { return !picture(which).isNull(); }
    // A null image empties the holder.
    void set_picture(CoverImage which, const QImage& picture);

    // The window laid out as mode: last_mode, and the case size it keeps
    // (case_type for a "DVD Full Cover", else the empty text).
    void set_layout(const QString& mode, const QString& case_size);

    bool image_visible(CoverImage which) const { return m_visible[index(which)]; }
    void set_image_visible(CoverImage which, bool visible);

    // The window has closed: whoever still holds it (a print waiting on a
    // question box) finds it gone, although the object lives on until the
    // event loop deletes it.
    void withdraw() { m_life.end(); }
    // Expires when the window closes or goes (CoverWatch).
    std::weak_ptr<const int> lifetime() const { return m_life.token(); }

protected:
    // A picture or its visibility changed: the window shows it.
    virtual void image_changed(CoverImage which) { (void)which; }

private:
    static std::size_t index(CoverImage which) { return static_cast<std::size_t>(which); }

    // A token that lives as long as the window is open. A copy of a cover
    // state is another window, with a token of its own; a window takes no
    // other window's state over whole.
    class Life {
    public:
        Life() = default;
        Life(const Life& /*other*/) {}
        Life& operator=(const Life&) = delete;
        std::weak_ptr<const int> token() const { return m_token; }
        void end() { m_token.reset(); }

    private:
        std::shared_ptr<const int> m_token = std::make_shared<const int>(0);
    };

    std::array<QImage, 3> m_pictures;
    std::array<bool, 3> m_visible{};
    Life m_life;
};

// Holds a window handed to a call that may run the event loop (a question
// box), in which the user may close it: get() is nullptr from then on.
template <typename State>
class BasicCoverWatch {
public:
    explicit BasicCoverWatch(State* cover) : m_cover(cover)
    {
        if (cover)
            m_token = cover->lifetime();
    }

    State* get() const { return m_cover && !m_token.expired() ? m_cover : nullptr; }

private:
    State* m_cover;
    std::weak_ptr<const int> m_token;
};
using CoverWatch = BasicCoverWatch<CoverState>;
using ConstCoverWatch = BasicCoverWatch<const CoverState>;
