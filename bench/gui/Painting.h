// Waiting for what the user would see: the next paint of a widget.
#pragma once

#include <QObject>
#include <vector>

class QWidget;

namespace bench {

// Counts the paint events of the widgets it watches, for as long as it lives.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(std::vector<QWidget *> widgets);
    ~PaintWatch() override;
    PaintWatch(const PaintWatch &) = delete;
    PaintWatch &operator=(const PaintWatch &) = delete;

    int Paints() const { return m_paints; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<QWidget *> m_widgets;
    int m_paints = 0;
};

// Runs the event loop until widget has been painted once more; false after a minute without.
bool WaitUntilPainted(QWidget &widget);

// The process's resident memory, in megabytes (10^6 bytes).
double ResidentMegabytes();

} // namespace bench
