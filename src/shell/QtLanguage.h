#pragma once
// Qt's own texts (standard buttons of message boxes and dialogs, file and colour dialogs,
// context menus of edit boxes) in the program's language.

class QTranslator;

// Makes Chinese (China) the default locale, so that date pickers and number boxes follow,
// and installs Qt's Chinese translation from Qt's translations folder. The installed
// translator (owned by the application), or nullptr when the translation file is not
// there; then Qt's English texts stay.
QTranslator *LoadQtTranslations();
