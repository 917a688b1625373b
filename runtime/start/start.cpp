// The command line and the display of the suite's programs and gallery.

#include <forms/start.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <utility>

namespace forms::start {

namespace {

void printUsage(const std::string& name, const std::string& about, const std::vector<Option*>& options) {
    std::cout << name << ": " << about << "\n\nUsage: " << name << " [option]\n";
    auto line = [](const std::string& option, const std::string& help) {
        std::cout << "  " << option << std::string(option.size() < 22 ? 22 - option.size() : 1, ' ') << help << '\n';
    };
    line("--help", "shows this text and ends");
    line("--version", "shows the version and ends");
    for (const Option* option : options) line("--" + option->name + "=" + option->valueName, option->help);
    std::cout << "\nThe window opens on the desktop's display. Without one, run it headless: QT_QPA_PLATFORM=offscreen "
              << name << '\n';
}

// What Qt says while it looks for the window system waits here: without a display it would say
// several lines before its abort, and a working start replays them as they came.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
std::vector<HeldMessage> held;
std::string openingName;

void holdWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        held.push_back({type, context.category ? context.category : "", message});
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::string reason;
    if (!platform.isEmpty())
        reason = "the platform \"" + platform.toStdString() + "\" cannot be opened";
    else if (display.isEmpty() && wayland.isEmpty())
        reason = "there is no display (DISPLAY is not set)";
    else
        reason = "the display " + (display.isEmpty() ? wayland : display).toStdString() + " cannot be opened";
    std::fprintf(stderr,
                 "%s: cannot open its window: %s; to run it headless, start it with QT_QPA_PLATFORM=offscreen\n",
                 openingName.c_str(), reason.c_str());
    std::fflush(stderr);
    // A fatal message must not return; the process ends here, without Qt's abort.
    std::_Exit(1);
}

} // namespace

const char* version() { return FORMS_SUITE_VERSION; }

std::optional<int> readCommandLine(int argc, char** argv, const std::string& name, const std::string& about,
                                   std::vector<Option*> options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            printUsage(name, about, options);
            return 0;
        }
        if (argument == "--version") {
            std::cout << name << " (Forms Suite) " << version() << '\n';
            return 0;
        }
        for (Option* option : options) {
            const std::string prefix = "--" + option->name;
            if (argument == prefix || argument.starts_with(prefix + "=")) {
                if (argument.size() <= prefix.size() + 1) {
                    std::cerr << name << ": " << prefix << " needs a value: " << prefix << "=" << option->valueName
                              << " (see --help)\n";
                    return 2;
                }
                option->value = std::string(argument.substr(prefix.size() + 1));
            }
        }
    }
    return std::nullopt;
}

std::unique_ptr<QApplication> openApplication(int& argc, char** argv, const std::string& name) {
    openingName = name;
    const QtMessageHandler previous = qInstallMessageHandler(holdWhileOpening);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const HeldMessage& message : std::exchange(held, {})) {
        const QMessageLogContext context(nullptr, 0, nullptr,
                                         message.category.empty() ? nullptr : message.category.c_str());
        qt_message_output(message.type, context, message.text);
    }
    return application;
}

} // namespace forms::start
