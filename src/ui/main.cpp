// zvconvert: the desktop converter.
#include "app/program_arguments.h"
#include "app/settings_store.h"
#include "app/window_texts.h"
#include "ui/app_icon.h"
#include "ui/convmain.h"
#include "ui/runtime_folder.h"
#include "ui/win1252.h"

#include <QApplication>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

// Failures that reach the event loop are shown, not fatal.
class Application : public QApplication {
  public:
    using QApplication::QApplication;

    // Catches what a handler throws while one event is delivered. The rest of that handler is
    // skipped, the message is shown and the event loop goes on. Exceptions not derived from
    // std::exception pass through.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), zv::ui_text::ApplicationName,
                                  zv::DecodeMessage(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (const auto answer = zv::AnswerWithoutWindow(
            std::vector<std::string>(argv + std::min(argc, 1), argv + argc), ZV_VERSION)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    const zv::RuntimeFolder runtime;
    Application app(argc, argv);
    QApplication::setOrganizationName(zv::settings::Organisation);
    QApplication::setApplicationName(zv::settings::Application);
    QApplication::setWindowIcon(zv::ApplicationIcon());

    zv::TfrmConvert frmConvert;
    frmConvert.show();
    return app.exec();
}
