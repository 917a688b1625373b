// Plain Qt replicas of five programs, as a plain Qt programmer would write each: the same window,
// controls, texts, colours and picture, and what the program does at load (the combo box filled,
// a check box ticked, the toolbar shown), so that the start-up benchmark can measure each program
// against the least plain Qt needs for the same window. The replica is named by the argument.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string_view>

namespace {

// Layouts are in twips, 15 to a pixel, as the programs give them.
QRect twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

QFont face(const char* family, int pixels, bool bold = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Where the controls stand: it paints its back colour under them, and they keep the standard
// palette, as the style draws their frames from it.
class Client : public QWidget {
public:
    Client(QWidget* parent, QColor back) : QWidget(parent), back_(back) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), back_); }

private:
    QColor back_;
};

// The window, its controls in the small interface face, the client area at the layout's place,
// below the menu bar where there is one.
Client& window(QWidget& form, const char* caption, QRect client, QColor back, QMenuBar* menus = nullptr) {
    form.setWindowTitle(caption);
    form.setFont(face("Liberation Sans", 11));
    const int top = menus ? menus->sizeHint().height() : 0;
    form.setGeometry(client.adjusted(0, -top, 0, 0));
    if (menus) menus->setGeometry(0, 0, client.width(), top);
    auto* area = new Client(&form, back);
    area->setGeometry(0, top, client.width(), client.height());
    return *area;
}

// Enter presses the focused button, as in the programs; the style shows it as the default one.
QPushButton& button(QWidget& parent, const char* caption, QRect geometry) {
    auto* result = new QPushButton(caption, &parent);
    result->setAutoDefault(true);
    result->setGeometry(geometry);
    return *result;
}

// The classic sunken edge, two pixels deep: dark grey and white outside, black and light grey
// inside.
void sunken(QFrame& frame) {
    frame.setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette shades = frame.palette();
    shades.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    shades.setColor(QPalette::Light, Qt::white);
    shades.setColor(QPalette::Shadow, Qt::black);
    shades.setColor(QPalette::Midlight, QColor(0xC0, 0xC0, 0xC0));
    frame.setPalette(shades);
}

void filled(QWidget& widget, QColor back) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(widget.backgroundRole(), back);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

void glintor(QWidget& form) {
    Client& client = window(form, "The Glintor Program", twips(1140, 1665, 3765, 3105), Qt::white);
    button(client, "E&xit", twips(1200, 2520, 1215, 495)).setFocus();
    auto* image = new QLabel(&client);
    // Named by its format, so that Qt reads it without asking its other picture plugins first.
    image->setPixmap(QPixmap(":/pictures/crane.bmp", "BMP"));
    sunken(*image);
    image->setGeometry(64, 32, 113, 111);
}

void listora(QWidget& form) {
    Client& client = window(form, "The Listora Program", twips(1140, 1665, 6690, 3960), Qt::white);
    button(client, "&>>", twips(2880, 960, 615, 495));
    auto* combo = new QComboBox(&client);
    combo->setEditable(true);
    combo->setFont(face("Liberation Sans", 16, true));
    for (int i = 0; i <= 5; ++i) combo->addItem(QString("Item %1").arg(i));
    combo->setCurrentIndex(-1);
    combo->setGeometry(twips(840, 960, 1215, 420));
    combo->resize(combo->width(), combo->sizeHint().height());
    button(client, "E&xit", twips(240, 3240, 1215, 495)).setFocus();
    auto* label = new QLabel(&client);
    filled(*label, Qt::white);
    sunken(*label);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(twips(4200, 960, 1935, 375));
}

void tickwen(QWidget& form) {
    const QColor grey(0xC0, 0xC0, 0xC0);
    Client& client = window(form, "The Tickwen Program", twips(1140, 1665, 3795, 3240), grey);
    auto* text = new QTextEdit(&client);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    text->setPalette(palette);
    text->setFont(face("Liberation Serif", 13, true));
    text->setReadOnly(true);
    text->setGeometry(twips(360, 1440, 3015, 735));
    auto* colors = new QCheckBox("&Colors", &client);
    filled(*colors, grey);
    colors->setGeometry(twips(2160, 480, 1215, 495));
    button(client, "E&xit", twips(1320, 2700, 1215, 495));
    auto* sound = new QCheckBox("&Sound", &client);
    filled(*sound, grey);
    sound->setGeometry(twips(240, 480, 1215, 495));
    sound->setChecked(true);
    sound->setFocus();
    const auto answer = [text](const QString& said) {
        text->setPlainText(said);
        text->setAlignment(Qt::AlignCenter);
    };
    QObject::connect(colors, &QCheckBox::toggled,
                     [answer](bool on) { answer(on ? "Yes, give me colors" : "No colors please"); });
    QObject::connect(sound, &QCheckBox::toggled,
                     [answer](bool on) { answer(on ? "Yes, give me sound" : "No sound please"); });
    colors->setChecked(true);
}

void tooldeck(QWidget& form) {
    auto* menus = new QMenuBar(&form);
    menus->addMenu("&File")->addAction("E&xit", qApp, &QApplication::quit);
    QAction* toolbarShown = menus->addMenu("&Options")->addAction("&Toolbar");
    toolbarShown->setCheckable(true);
    Client& client = window(form, "The Tooldeck Program", twips(1140, 1980, 3765, 3105), Qt::white, menus);
    auto* toolbar = new QFrame(&client);
    sunken(*toolbar);
    filled(*toolbar, QColor(0xF0, 0xF0, 0xF0));
    toolbar->setGeometry(0, 0, client.width(), 33);
    button(*toolbar, "E&xit", twips(120, 120, 615, 255).translated(2, 2));
    QObject::connect(toolbarShown, &QAction::toggled, toolbar, &QWidget::setVisible);
    toolbarShown->setChecked(true);
    toolbar->setFocus();
}

void dotspray(QWidget& form) {
    Client& client = window(form, "The Dotspray Program", twips(1140, 1665, 6690, 3960), Qt::white);
    auto* timer = new QTimer(&client);
    timer->setInterval(50);
    button(client, "&Draw Points", twips(4920, 3120, 1215, 495));
    button(client, "E&xit", twips(480, 3120, 1215, 495)).setFocus();
}

struct Replica {
    std::string_view name;
    void (*make)(QWidget&);
};

constexpr Replica replicas[] = {
    {"Glintor", glintor}, {"Listora", listora}, {"Tickwen", tickwen}, {"Tooldeck", tooldeck}, {"Dotspray", dotspray},
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    for (const Replica& replica : replicas) {
        if (argc < 2 || replica.name != argv[1]) continue;
        QWidget form;
        replica.make(form);
        form.show();
        // As the programs do: without a window manager to activate it, the focused button would
        // not show as the default one.
        form.activateWindow();
        return application.exec();
    }
    std::fprintf(stderr, "usage: %s Glintor|Listora|Tickwen|Tooldeck|Dotspray\n", argv[0]);
    return 2;
}
