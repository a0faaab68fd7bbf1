#include "controls/chinese_translation.h"
#include "vantor/app/vantor_app.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vantor"));
    chinese_translation::install(application);
    CVantorApp vantor;
    if (!vantor.initInstance())
        return 1;
    const int result = QApplication::exec();
    vantor.exitInstance();
    return result;
}
