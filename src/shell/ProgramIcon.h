#pragma once
// The program's own icon (title bars, the child windows of the workspace, the menu bar's
// corner), drawn at the usual sizes so that no picture file has to be shipped.

#include <QIcon>

QIcon ProgramIcon();
