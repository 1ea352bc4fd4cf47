/*
 * Hands out the program's card reader from one shared Registry, whose choice field decides between
 * an installed reader, PC/SC and none.
 */
#include "CardReader.h"

namespace
{
enum class Choice { Default, Installed, None };

struct Registry {
    Choice choice = Choice::Default;
    std::shared_ptr<CardReader> installed;
    std::shared_ptr<CardReader> pcsc;  // made once: the program keeps one reader for its run
};

Registry &registry()
{
    static Registry r;
    return r;
}
}

std::shared_ptr<CardReader> CardReaders::Installed()
{
    Registry &r = registry();
    switch (r.choice) {
    case Choice::Installed:
        return r.installed;
    case Choice::None:
        return nullptr;
    case Choice::Default:
        break;
    }
    // When MakePcsc gives nothing, the next call tries again.
    if (!r.pcsc)
        r.pcsc = MakePcsc();
    return r.pcsc;
}

void CardReaders::Use(std::shared_ptr<CardReader> reader)
{
    Registry &r = registry();
    r.installed = std::move(reader);
    // The argument has been moved from, so r.installed is tested; a null reader also ends an
    // earlier UseNone.
    r.choice = r.installed ? Choice::Installed : Choice::Default;
}

void CardReaders::UseNone()
{
    Registry &r = registry();
    r.installed.reset();
    r.choice = Choice::None;
}
