#pragma once
// The reset of everything the data layer keeps between calls: the five connections and their
// settings, the product identity and profile, the configuration-database versions, the
// cached dictionaries and business options, the state colours, the numbering month, and
// the hooks and services that higher layers install here (shell hooks, system-data services,
// progress, first-run set-up).

// Back to a fresh process (tests).
void ResetDataState();
