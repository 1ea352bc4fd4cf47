/*
 * Holds a single number and description in a function-local static, built on first use. Raise
 * overwrites both, so a second error replaces an unread first one.
 */
#include "Err.h"

namespace
{
struct PendingError
{
    int number = 0;
    QString description;
};

PendingError &pending()
{
    static PendingError e;
    return e;
}
}

void Err::Raise(int number, const QString &description)
{
    if (number == 0) {
        Clear();
        return;
    }
    pending().number = number;
    pending().description = description;
}

int Err::Number() { return pending().number; }
QString Err::Description() { return pending().description; }
bool Err::Pending() { return pending().number != 0; }

void Err::Clear()
{
    pending().number = 0;
    pending().description.clear();
}
