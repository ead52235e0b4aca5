#pragma once
// The splash shown while the start-up runs: a 500 x 500 picture with a status
// line that names each stage. Owned by the main window, shown as a window of
// its own without a frame, centred on the screen.

#include <QWidget>

class QLabel;

class frm_splash : public QWidget {
    Q_OBJECT

public:
    explicit frm_splash(QWidget* main);

    // Centres itself, shows itself and hands over to the start-up.
    void Load();

    // The status line ("Loading..." until the first stage).
    void set_status(const QString& text);
    QString status() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_lblStatus = nullptr;
};
