#pragma once
// The application's style: the platform's own, but for one standard icon
// that it would read in a way that costs the start.
//
// Every menu bar made under the base style asks it for the icon of its
// extension button (the "more" arrow shown when the menus do not fit) and
// the style reads that icon's pictures from Qt's resources without naming
// their format: Qt then asks every installed image format plugin whether it
// reads them, which loads all the plugins and their libraries while the
// main window is built. Here the same pictures are read as the PNGs they
// are, and only when the button is first drawn.

#include <QProxyStyle>

class ProgramStyle : public QProxyStyle {
public:
    // Over the style the application would use by default.
    ProgramStyle() = default;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
