// Freshen, the updater. Any argument ("setupreg" from the installation
// check) makes it record its installation and end; without arguments it
// runs the update wizard.

#include "freshen/freshen_registration.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    // The registration needs no display: it runs before any window code.
    freshen::record_installation();
    if (argc > 1)
        return 0;

    if (test_mode::active()) {
        test_mode::log(QStringLiteral("freshen"), QStringLiteral("update wizard"));
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Freshen"));
    // The update wizard comes with a later release; until then a plain
    // window says so.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Freshen"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("Freshen %1\n\nThe update wizard is not part of this release yet.")
                                 .arg(freshen::version_text()));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QWidget::close);
    layout->addWidget(buttons);
    window.show();
    return app.exec();
}
