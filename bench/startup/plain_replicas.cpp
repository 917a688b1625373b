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
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <string_view>

namespace {

// Layouts are in twips, 15 to a pixel, as the programs give them.
QRect twips(int left, int top, int width, int height) { return QRect(left / 15, top / 15, width / 15, height / 15); }

void colour(QWidget& widget, QColor back, QColor fore = Qt::black) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(widget.backgroundRole(), back);
    palette.setColor(QPalette::WindowText, fore);
    palette.setColor(QPalette::ButtonText, fore);
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QWidget& window(QWidget& form, const char* caption, QRect geometry, QColor back) {
    form.setWindowTitle(caption);
    form.setGeometry(geometry);
    colour(form, back);
    return form;
}

QPushButton& button(QWidget& parent, const char* caption, QRect geometry) {
    auto* result = new QPushButton(caption, &parent);
    result->setGeometry(geometry);
    return *result;
}

// A sunken edge two pixels deep.
void sunken(QFrame& frame) {
    frame.setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame.setLineWidth(2);
}

void glintor(QWidget& form) {
    window(form, "The Glintor Program", twips(1140, 1665, 3765, 3105), Qt::white);
    button(form, "E&xit", twips(1200, 2520, 1215, 495));
    auto* image = new QLabel(&form);
    image->setPixmap(QPixmap(":/pictures/crane.bmp"));
    sunken(*image);
    image->setGeometry(64, 32, 113, 111);
}

void listora(QWidget& form) {
    window(form, "The Listora Program", twips(1140, 1665, 6690, 3960), Qt::white);
    button(form, "&>>", twips(2880, 960, 615, 495));
    auto* combo = new QComboBox(&form);
    combo->setEditable(true);
    QFont font("Liberation Sans");
    font.setPixelSize(16);
    font.setBold(true);
    combo->setFont(font);
    for (int i = 0; i <= 5; ++i) combo->addItem(QString("Item %1").arg(i));
    combo->setCurrentIndex(-1);
    combo->setGeometry(twips(840, 960, 1215, 420));
    combo->resize(combo->width(), combo->sizeHint().height());
    button(form, "E&xit", twips(240, 3240, 1215, 495));
    auto* label = new QLabel(&form);
    colour(*label, Qt::white);
    sunken(*label);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(twips(4200, 960, 1935, 375));
}

void tickwen(QWidget& form) {
    const QColor grey(0xC0, 0xC0, 0xC0);
    window(form, "The Tickwen Program", twips(1140, 1665, 3795, 3240), grey);
    auto* text = new QTextEdit(&form);
    QPalette palette = text->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, Qt::white);
    text->setPalette(palette);
    QFont font("Liberation Serif");
    font.setPixelSize(13);
    font.setBold(true);
    text->setFont(font);
    text->setReadOnly(true);
    text->setGeometry(twips(360, 1440, 3015, 735));
    auto* colors = new QCheckBox("&Colors", &form);
    colour(*colors, grey);
    colors->setGeometry(twips(2160, 480, 1215, 495));
    button(form, "E&xit", twips(1320, 2700, 1215, 495));
    auto* sound = new QCheckBox("&Sound", &form);
    colour(*sound, grey);
    sound->setGeometry(twips(240, 480, 1215, 495));
    sound->setChecked(true);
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
    window(form, "The Tooldeck Program", twips(1140, 1980, 3765, 3105), Qt::white);
    auto* menus = new QMenuBar(&form);
    menus->addMenu("&File")->addAction("E&xit", qApp, &QApplication::quit);
    QAction* toolbarShown = menus->addMenu("&Options")->addAction("&Toolbar");
    toolbarShown->setCheckable(true);
    menus->setGeometry(0, 0, form.width(), menus->sizeHint().height());
    auto* toolbar = new QWidget(&form);
    toolbar->setGeometry(0, menus->height(), form.width(), 33);
    button(*toolbar, "E&xit", twips(120, 120, 615, 255));
    QObject::connect(toolbarShown, &QAction::toggled, toolbar, &QWidget::setVisible);
    toolbarShown->setChecked(true);
}

void dotspray(QWidget& form) {
    window(form, "The Dotspray Program", twips(1140, 1665, 6690, 3960), Qt::white);
    auto* timer = new QTimer(&form);
    timer->setInterval(50);
    button(form, "&Draw Points", twips(4920, 3120, 1215, 495));
    button(form, "E&xit", twips(480, 3120, 1215, 495));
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
        return application.exec();
    }
    std::fprintf(stderr, "usage: %s Glintor|Listora|Tickwen|Tooldeck|Dotspray\n", argv[0]);
    return 2;
}
