/*
 * Lays out and paints two popups that pick the text tool's font family and style. The font list
 * first takes only names; its rows are measured when something asks for them or the list is shown,
 * and the same row records then serve painting, hit tests and scrolling. FontRowsView draws the
 * rows and turns pointer events into calls on its owner, while the scroll bar moves that tall
 * widget behind a clipping parent. The style list uses four labels watched by an event filter. A
 * choice in either updates the text bar's read-out, closes the popup and passes the font or style
 * on.
 */
#include "editor/ui/frm_img_fonts.h"

#include "app/guarded.h"
#include "editor/ui/frm_img_toolbar.h"
#include "editor/ui/text_box.h"
#include "platform/twips.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The sample's text size, in points.
constexpr double k_sample_points = 12;
// The style rows' text size, in points, and their height and spacing in
// twips.
constexpr double k_style_points = 8.25;
// A row is 15 twips taller than the step, so each label reaches slightly into the next one's
// place. The later label is stacked on top there.
constexpr double k_style_row_height = 195;
constexpr double k_style_row_step = 180;

// The colours are read from the parent's palette, because w's own palette already holds whatever
// an earlier call put there. Reading them from w would make a highlighted row keep its highlight
// when it is set back.
void set_row_colours(QWidget* w, bool highlighted)
{
    QPalette pal = w->palette();
    const QPalette& system = w->parentWidget() ? w->parentWidget()->palette() : pal;
    pal.setColor(QPalette::Window, highlighted ? system.color(QPalette::Highlight) : system.color(QPalette::Window));
    pal.setColor(QPalette::WindowText,
                 highlighted ? system.color(QPalette::HighlightedText) : system.color(QPalette::WindowText));
    w->setPalette(pal);
}

}  // namespace

// The rows of the font list, painted: only the rows in sight are drawn,
// so a system with thousands of fonts builds its list at once. As tall as
// all rows; the scroll bar moves it up.
class FontRowsView final : public QWidget {
public:
    FontRowsView(frm_img_fonts* list, QWidget* parent) : QWidget(parent), m_list(list)
    {
        setObjectName(QStringLiteral("FontScroll"));
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
        // Qt does not clear the background under this attribute, so paintEvent must cover the
        // whole exposed area itself; its first fillRect does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(event->rect(), pal.color(QPalette::Window));
        const auto& rows = m_list->rows();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const font_list::Row& r = rows[static_cast<std::size_t>(i)];
            // A row is skipped when its dividing line lies above the exposed strip or its name
            // line starts below it. For a strip from 200 to 299, a row from 150 to 199 is skipped
            // and one from 190 to 230 is drawn.
            if (r.split_top() < event->rect().top() || r.name_top > event->rect().bottom())
                continue;
            const bool hover = i == m_list->hover_index();
            const QColor back = pal.color(hover ? QPalette::Highlight : QPalette::Window);
            const QColor text = pal.color(hover ? QPalette::HighlightedText : QPalette::WindowText);
            const QRect name = m_list->name_rect(i);
            const QRect sample = m_list->sample_rect(i);
            p.fillRect(name, back);
            p.fillRect(sample, back);
            p.setPen(text);
            p.setFont(font());
            p.drawText(name, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_list->lblFontName(i));
            p.setFont(m_list->sample_font(i));
            p.drawText(sample, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_list->lblFontName(i));
            p.fillRect(QRect(0, r.split_top(), width(), 1), pal.color(QPalette::WindowText));
        }
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Where row_at gives a negative index nothing changes, so the last highlighted row keeps
        // its colours.
        const int i = font_list::row_at(m_list->rows(), static_cast<int>(event->position().y()));
        if (i >= 0)
            m_list->highlight_font_row(i);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // A press with another button stores -1, which no valid row equals, so the release that
        // follows cannot choose a font.
        m_pressed = event->button() == Qt::LeftButton
                        ? font_list::row_at(m_list->rows(), static_cast<int>(event->position().y()))
                        : -1;
    }

    // A click: pressed and released on the same row.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const int i = font_list::row_at(m_list->rows(), static_cast<int>(event->position().y()));
        const int pressed = m_pressed;
        m_pressed = -1;
        // The widget holding the press also gets a release made outside it, and row_at looks at
        // the height alone. The rect() test therefore drops a release to the left or right of the
        // list.
        if (event->button() == Qt::LeftButton && i >= 0 && i == pressed && rect().contains(event->position().toPoint()))
            m_list->choose_font(i);
    }

    void wheelEvent(QWheelEvent* event) override
    {
        // Without a visible bar the event is ignored, so Qt offers it to the parent widget.
        QScrollBar* bar = m_list->VScroll1();
        if (!bar->isVisible()) {
            event->ignore();
            return;
        }
        const int notches = event->angleDelta().y() / 120;
        // One notch up gives a delta of 120, so the value falls by three single steps. The bar
        // keeps the value in its range, and its valueChanged signal moves the rows.
        bar->setValue(bar->value() - notches * bar->singleStep() * 3);
        event->accept();
    }

private:
    frm_img_fonts* m_list;
    int m_pressed = -1;
};

// The frame, the rows and the bar must exist before take_names() runs, since it places all three.
// No row is measured here: hide() comes through setVisible(false), which does not lay out.
frm_img_fonts::frm_img_fonts(frm_img_toolbar* bars, QWidget* parent) : QFrame(parent), m_bars(bars)
{
    setObjectName(QStringLiteral("frm_img_fonts"));
    setAutoFillBackground(true);
    resize(twips::to_px(2475), twips::to_px(3105));
    m_FontBg = new QFrame(this);
    m_FontBg->setObjectName(QStringLiteral("FontBg"));
    m_FontBg->setFrameShape(QFrame::Box);
    m_FontBg->setLineWidth(1);
    // The rows scroll inside the frame's inner area, never over its edge.
    auto* inner = new QWidget(m_FontBg);
    inner->setObjectName(QStringLiteral("FontInner"));
    m_FontScroll = new FontRowsView(this, inner);
    m_VScroll1 = new QScrollBar(Qt::Vertical, m_FontBg);
    m_VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // The bar never keeps the focus: it stays with the rows.
    m_VScroll1->setFocusPolicy(Qt::NoFocus);
    connect(m_VScroll1, &QScrollBar::valueChanged, this, [this](int value) { scroll_to(value); });
    // Never shown, only measured: every font is tried on this same text, so the row heights differ
    // by font and not by the length of the font's name.
    m_lblFontTest = new QLabel(QStringLiteral("gGpOQsTl|"), this);
    m_lblFontTest->setObjectName(QStringLiteral("lblFontTest"));
    m_lblFontTest->setMargin(0);
    m_lblFontTest->hide();
    hide();
    take_names(QFontDatabase::families());
}

QWidget* frm_img_fonts::FontScroll() const
{
    ensure_rows();
    return m_FontScroll;
}

// Unlike the constructor this measures the rows at once, so every font in names is loaded during
// the call.
void frm_img_fonts::load(const QStringList& names)
{
    take_names(names);
    ensure_rows();
}

void frm_img_fonts::take_names(const QStringList& names)
{
    hide();
    m_hover_index = -1;
    // Back to the full size, because lay_out_rows() may have shrunk the window to fit an earlier,
    // shorter list.
    resize(twips::to_px(2475), twips::to_px(3105));
    m_FontBg->setGeometry(rect());
    const QRect inner = m_FontBg->contentsRect();
    // The members are used directly here. The accessors of the same parts would call ensure_rows()
    // and lay out the old names.
    QWidget* viewport = m_FontScroll->parentWidget();
    viewport->setGeometry(inner);
    // right() is the last column inside, hence the + 1. With an inner area from 1 to 163 and a bar
    // 17 wide, the bar starts at 147 and ends at 163.
    m_VScroll1->setGeometry(inner.right() + 1 - m_VScroll1->sizeHint().width(), inner.top(),
                            m_VScroll1->sizeHint().width(), inner.height());
    // The viewport takes the full inner width, so the bar lies over its right strip and has to be
    // on top.
    m_VScroll1->raise();

    m_names = font_list::sorted_names(names);
    m_sample_fonts.clear();
    m_rows.clear();
    // Fonts and rows are dropped together with the flag, so the next accessor call builds both
    // from the new names. An empty list leaves the read-out as it was.
    m_rows_laid_out = false;
    if (m_bars && !m_names.isEmpty() && m_bars->LblFont()) {
        m_bars->LblFont()->setText(lblFontName(0));
        frm_img_toolbar::fit_bar_of(m_bars->LblFont());
    }
}

// Lets the const accessors do the delayed work on first use. Because the cast leads to real
// changes, no frm_img_fonts object may itself be declared const.
void frm_img_fonts::ensure_rows() const
{
    if (!m_rows_laid_out)
        const_cast<frm_img_fonts*>(this)->lay_out_rows();
}

void frm_img_fonts::lay_out_rows()
{
    // Set before the work, so that an accessor reached while the rows are being laid out does not
    // start the layout again.
    m_rows_laid_out = true;
    const QRect inner = m_FontBg->contentsRect();
    QWidget* viewport = m_FontScroll->parentWidget();
    std::vector<int> sample_heights;
    sample_heights.reserve(static_cast<std::size_t>(m_names.size()));
    for (const QString& name : std::as_const(m_names)) {
        QFont f(name);
        f.setPointSizeF(k_sample_points);
        // Pushed in the order of m_names, so one index serves the name, the sample font and the
        // row.
        m_sample_fonts.push_back(f);
        m_lblFontTest->setFont(f);
        m_lblFontTest->adjustSize();
        sample_heights.push_back(m_lblFontTest->height());
    }
    m_rows = font_list::layout_rows(QFontMetrics(font()).height(), sample_heights);
    const int height = font_list::list_height(m_rows);
    m_FontScroll->setGeometry(0, 0, inner.width(), height);

    const font_list::ScrollRange range = font_list::scroll_range(height, inner.height(), font_count());
    if (!range.needed) {
        // A short list: the window shrinks to it (with the frame's edges).
        m_VScroll1->hide();
        // The frame's top and bottom edges together. With a frame 207 high and 205 inside, edges
        // is 2, and a list 80 high gives a window of 82.
        const int edges = m_FontBg->height() - inner.height();
        m_FontBg->resize(m_FontBg->width(), height + edges);
        viewport->resize(viewport->width(), height);
        resize(width(), height + edges);
        // An empty range also forces the value to 0, so no old scroll position is left.
        m_VScroll1->setRange(0, 0);
    } else {
        m_VScroll1->show();
        m_VScroll1->setRange(0, range.largest);
        m_VScroll1->setSingleStep(range.small_step);
        m_VScroll1->setPageStep(range.large_step);
        // If the value is already 0 no signal comes, but setGeometry() above has put the rows at
        // the top anyway.
        m_VScroll1->setValue(0);
    }
    m_FontScroll->update();
}

void frm_img_fonts::setVisible(bool visible)
{
    // Laid out before the base class shows the window, so a short list appears at its final size.
    // Hiding never triggers the measuring.
    if (visible)
        ensure_rows();
    QFrame::setVisible(visible);
}

QWidget* frm_img_fonts::FontBg() const
{
    ensure_rows();
    return m_FontBg;
}

QScrollBar* frm_img_fonts::VScroll1() const
{
    ensure_rows();
    return m_VScroll1;
}

const std::vector<font_list::Row>& frm_img_fonts::rows() const
{
    ensure_rows();
    return m_rows;
}

QFont frm_img_fonts::sample_font(int i) const
{
    ensure_rows();
    return i >= 0 && i < static_cast<int>(m_sample_fonts.size()) ? m_sample_fonts[static_cast<std::size_t>(i)] : font();
}

// In FontScroll's coordinates, so scrolling does not change it. An index out of range gives an
// empty rectangle, which highlight_font_row() can pass to update() without harm.
QRect frm_img_fonts::name_rect(int i) const
{
    ensure_rows();
    if (i < 0 || i >= static_cast<int>(m_rows.size()))
        return {};
    const font_list::Row& r = m_rows[static_cast<std::size_t>(i)];
    return {0, r.name_top, m_FontScroll->width(), r.name_height};
}

QRect frm_img_fonts::sample_rect(int i) const
{
    ensure_rows();
    if (i < 0 || i >= static_cast<int>(m_rows.size()))
        return {};
    const font_list::Row& r = m_rows[static_cast<std::size_t>(i)];
    return {0, r.sample_top, m_FontScroll->width(), r.sample_height};
}

void frm_img_fonts::scroll_to(int value)
{
    m_FontScroll->setFocus();
    // The rows move against the bar: value 50 puts the widget's top at -50, and the viewport clips
    // what sticks out.
    m_FontScroll->move(m_FontScroll->x(), -value);
}

void frm_img_fonts::highlight_font_row(int i)
{
    if (i == m_hover_index)
        return;
    const int before = m_hover_index;
    m_hover_index = i;
    // Only the old and the new row are repainted. The old index is -1 until a first row has been
    // highlighted, hence the test.
    for (const int row : {before, i})
        if (row >= 0)
            m_FontScroll->update(name_rect(row).united(sample_rect(row)));
}

void frm_img_fonts::choose_font(int i)
{
    if (i < 0 || i >= font_count() || !m_bars)
        return;
    m_bars->LblFont()->setText(lblFontName(i));
    frm_img_toolbar::fit_bar_of(m_bars->LblFont());
    m_bars->ShowHideFonts();
    // mid(1) takes off the blank that lblFontName() puts in front, so " Arial" is passed on as
    // "Arial".
    set_text_font_family(m_bars->LblFont()->text().mid(1));
}

// ---------------------------------------------------------------- styles

frm_img_font_style::frm_img_font_style(frm_img_toolbar* bars, QWidget* parent) : QFrame(parent), m_bars(bars)
{
    setObjectName(QStringLiteral("frm_img_font_style"));
    setAutoFillBackground(true);
    resize(twips::to_px(1695), twips::to_px(750));
    m_StyleBg = new QWidget(this);
    m_StyleBg->setObjectName(QStringLiteral("StyleBg"));
    m_StyleBg->setGeometry(rect());
    const char* captions[] = {" Normal", " Bold", " Italic", " Bold Italic"};
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), m_StyleBg);
        l->setObjectName(QStringLiteral("lblStyle"));
        // eventFilter() reads this number back to tell which row an event belongs to.
        l->setProperty("index", i);
        QFont f = base_font();
        f.setBold(row_bold(i));
        f.setItalic(row_italic(i));
        l->setFont(f);
        l->setAutoFillBackground(true);
        // Without tracking, a label gets move events only while a button is held, and the
        // highlight would not follow the pointer.
        l->setMouseTracking(true);
        l->setGeometry(0, twips::to_px(k_style_row_step * i), width(), twips::to_px(k_style_row_height));
        set_row_colours(l, false);
        l->installEventFilter(this);
        m_lblStyle[static_cast<std::size_t>(i)] = l;
    }
    hide();
    if (m_bars && m_bars->lblFontStyle()) {
        m_bars->lblFontStyle()->setText(QStringLiteral(" Normal"));
        frm_img_toolbar::fit_bar_of(m_bars->lblFontStyle());
    }
}

QFont frm_img_font_style::base_font()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (f.family().isEmpty())
        f.setFamily(QStringLiteral("Sans Serif"));
    f.setPointSizeF(k_style_points);
    // Cleared so that the rows add bold and italic to a plain font, whatever the system font is
    // set to.
    f.setBold(false);
    f.setItalic(false);
    return f;
}

void frm_img_font_style::highlight_style_row(int i)
{
    if (i == m_hover_index || i < 0 || i > 3)
        return;
    // m_hover_index starts at 0 and only takes values from 0 to 3, so the checked at() in
    // lblStyle() cannot throw here.
    set_row_colours(lblStyle(m_hover_index), false);
    set_row_colours(lblStyle(i), true);
    m_hover_index = i;
}

void frm_img_font_style::choose_style(int i)
{
    if (i < 0 || i > 3 || !m_bars)
        return;
    m_bars->ShowHideFontStyle();
    QLabel* read_out = m_bars->lblFontStyle();
    read_out->setText(lblStyle(i)->text());
    // The read-out's own font is changed, not replaced by the row's, so it keeps its family and
    // size. Row 3 sets both bold and italic.
    QFont f = read_out->font();
    f.setBold(row_bold(i));
    f.setItalic(row_italic(i));
    read_out->setFont(f);
    frm_img_toolbar::fit_bar_of(read_out);
    set_text_font_style(row_bold(i), row_italic(i));
}

bool frm_img_font_style::eventFilter(QObject* watched, QEvent* event)
{
    auto* row = qobject_cast<QLabel*>(watched);
    // Anything but a label lying directly on StyleBg goes to the base class, since it carries no
    // row index.
    if (!row || row->parentWidget() != m_StyleBg)
        return QFrame::eventFilter(watched, event);
    const int i = row->property("index").toInt();
    switch (event->type()) {
    case QEvent::MouseMove:
        highlight_style_row(i);
        return false;
    case QEvent::MouseButtonRelease: {
        const auto* m = static_cast<QMouseEvent*>(event);
        // The release goes to the label that was pressed, even if the pointer has left it. Letting
        // go outside that label chooses nothing.
        if (m->button() == Qt::LeftButton && row->rect().contains(m->position().toPoint()))
            choose_style(i);
        return true;
    }
    default:
        return QFrame::eventFilter(watched, event);
    }
}
