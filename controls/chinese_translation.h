#pragma once

class QCoreApplication;
class QTranslator;

namespace chinese_translation {

// Makes Chinese (China) the locale of either program and loads Qt's own Chinese texts (standard buttons,
// file dialogs, context menus) from Qt's translation folder. Returns the installed translator,
// owned by `application`, or nullptr when Qt's translations are not installed; the program's
// prompts name their buttons in Chinese either way.
QTranslator* install(QCoreApplication& application);

}  // namespace chinese_translation
