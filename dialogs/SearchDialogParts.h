// What the Find and Replace dialogs share: the case option frame, the search position kept in a
// hidden label, and the showing of the engine's notices.
#pragma once

#include "core/Search.h"

#include <QRect>
#include <cstdint>
#include <optional>

class QLabel;
class QRadioButton;
class QWidget;

namespace platform {
class WindowSystem;
}

namespace dialogs {

struct CaseOptions
{
    QRadioButton *optTrue;
    QRadioButton *optFalse;
};

// The frame "Case Sensitive:" with "True" (selected) and "False"; the buttons' places are
// relative to the frame.
CaseOptions AddCaseFrame(QWidget &parent, QRect frame, QRect optTrue, QRect optFalse);

// A hidden label holds the position in decimal; anything else reads as 1, the first position.
std::int32_t ReadPosition(const QLabel &label);
void WriteNumber(QLabel &label, std::int32_t number);

void ShowNotice(platform::WindowSystem &system,
                QWidget *parent,
                const std::optional<core::SearchNotice> &notice);

} // namespace dialogs
