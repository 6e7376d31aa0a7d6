// At start, the snapshots that a program no longer running left are offered back: Yes opens
// each in a window of its own with its caption and text, marked changed, its file untouched; No
// deletes them after a second question; Cancel keeps them for the next start.
#pragma once

#include "documents/RecoveryFolder.h"

#include <QStringList>
#include <vector>

namespace documents {

class RecoveryKeeper;
class Workspace;
class frmChild;

// "Tavelin did not close normally. <N> documents had unsaved changes: <captions, up to 10, then
// "and <M> more">. Recover them?"
QString RecoveryQuestion(const QStringList &captions);

// Asks about the snapshots in folders (style 51, title "Recover"); the windows opened, in the
// order the snapshots were taken. Folders without a snapshot are removed without a question.
std::vector<frmChild *>
OfferRecovery(Workspace &workspace, RecoveryKeeper &keeper, std::vector<AbandonedFolder> folders);

} // namespace documents
