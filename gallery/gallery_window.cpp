#include "gallery_window.h"

#include "handler_source.h"
#include "my_programs.h"
#include "preview.h"
#include "program_list.h"
#include "source_view.h"
#include "trace_panel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace gallery {

namespace {

constexpr int indexRole = Qt::UserRole;
// The list's columns: the step in the suggested order comes first on the screen.
constexpr int nameColumn = 0, stepColumn = 2;
const QString windowTitleText = QStringLiteral("Forms Suite Gallery");
// The preview's room: the largest window of the suite at its own size, and at the least half of it,
// so that the gallery fits a small screen.
constexpr QSize previewRoom{480, 360};
constexpr QSize leastPreviewRoom{240, 180};
// The size the gallery opens at the first time, where the screen has room for it.
constexpr QSize firstSize{1280, 860};
// What the window manager's frame may take round the window before it tells: a title bar and borders.
constexpr QSize frameAllowance{16, 48};

// Where the gallery keeps what it remembers, among the user's own settings.
const QString settingsOwner = QStringLiteral("forms-suite");
const QString settingsName = QStringLiteral("gallery");

// The picture of the program's window, which asks for the room of the largest and makes do with less.
class PreviewLabel : public QLabel {
public:
    QSize sizeHint() const override { return previewRoom; }
};

// Whether each word is in the program's name, or in what it shows and demonstrates.
bool matches(const Program& program, const QStringList& words) {
    return std::all_of(words.begin(), words.end(), [&program](const QString& word) {
        for (const QString* text : {&program.name, &program.shows, &program.about, &program.tryThis})
            if (text->contains(word, Qt::CaseInsensitive)) return true;
        return false;
    });
}

} // namespace

GalleryWindow::GalleryWindow(const QString& programFolder, Starter start, const QString& cacheFolder, QWidget* parent)
    : QWidget(parent), start_(std::move(start)), search_(new QLineEdit), noMatch_(new QLabel), list_(new ProgramList),
      browser_(new QSplitter(Qt::Horizontal)), reading_(new QSplitter(Qt::Horizontal)),
      hint_(new QLabel(tr("Pro&grams: double-click one, or select it and press Enter, to start it."))),
      emptyNotice_(new QLabel), details_(new QSplitter(Qt::Vertical)), title_(new QLabel), about_(new QLabel),
      tryThis_(new QLabel), startButton_(new QPushButton(tr("&Start"))),
      traceButton_(new QPushButton(tr("Start with &trace"))), speed_(new QComboBox),
      stepButton_(new QPushButton(tr("Step &once"))), runButton_(new QPushButton(tr("&Run"))), status_(new QLabel),
      statusBar_(new QStatusBar), skipped_(new QLabel), preview_(new PreviewLabel), sources_(new SourceView),
      trace_(new TracePanel), previews_(new PreviewMaker(cacheFolder, devicePixelRatioF(), this)),
      programFolder_(programFolder), myPrograms_(new MyPrograms(programFolder)) {
    setWindowTitle(windowTitleText);

    search_->setObjectName(QStringLiteral("programSearch"));
    search_->setPlaceholderText(tr("a name, or what it shows: timer, mouse, loop…"));
    search_->setClearButtonEnabled(true);
    search_->setAccessibleName(tr("Search the programs"));
    search_->setAccessibleDescription(
        tr("Lists only the programs whose name, or what they show and demonstrate, has every word typed"));
    auto* searchLabel = new QLabel(tr("Searc&h:"));
    searchLabel->setBuddy(search_);
    noMatch_->setObjectName(QStringLiteral("noMatch"));
    noMatch_->setTextFormat(Qt::PlainText);
    noMatch_->setWordWrap(true);
    noMatch_->hide();

    hint_->setBuddy(list_);
    hint_->setWordWrap(true);
    list_->setObjectName(QStringLiteral("programList"));
    list_->setAccessibleName(tr("Programs"));
    list_->setAccessibleDescription(tr("The suite's programs by group, numbered in a suggested order of learning; "
                                       "Enter starts the one chosen"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({tr("Program"), tr("Shows"), tr("#")});
    list_->headerItem()->setToolTip(stepColumn, tr("The order suggested to try the programs in"));
    // Every row is one line of text, so the list lays out its rows from the first one's height.
    list_->setUniformRowHeights(true);
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setExpandsOnDoubleClick(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->moveSection(stepColumn, 0);
    list_->header()->setSectionsMovable(false);
    list_->setColumnWidth(nameColumn, 110);
    list_->setColumnWidth(stepColumn, list_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 12);
    list_->setMinimumWidth(300);

    emptyNotice_->setObjectName(QStringLiteral("emptyNotice"));
    emptyNotice_->setWordWrap(true);
    emptyNotice_->setAlignment(Qt::AlignCenter);
    emptyNotice_->setText(
        tr("No programs have been built yet.\n\nBuild the suite, then open the gallery again.\n\n(Looked in %1)")
            .arg(programFolder));

    title_->setObjectName(QStringLiteral("title"));
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title_->setFont(titleFont);
    // What a description says is shown as it is written, never as rich text.
    for (QLabel* label : {emptyNotice_, title_, about_, tryThis_, status_, skipped_, preview_})
        label->setTextFormat(Qt::PlainText);
    for (QLabel* text : {about_, tryThis_}) {
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    about_->setObjectName(QStringLiteral("about"));
    tryThis_->setObjectName(QStringLiteral("tryThis"));
    startButton_->setObjectName(QStringLiteral("startButton"));
    startButton_->setAccessibleDescription(tr("Starts the program chosen in the list"));
    traceButton_->setObjectName(QStringLiteral("traceButton"));
    traceButton_->setToolTip(tr("Starts the program and shows beside its source what happens inside it"));
    traceButton_->setAccessibleDescription(traceButton_->toolTip());
    status_->setObjectName(QStringLiteral("status"));
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(leastPreviewRoom);
    preview_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    preview_->setMaximumSize(previewRoom);
    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAccessibleName(tr("Picture of the program's window"));
    sources_->setObjectName(QStringLiteral("sources"));
    trace_->setObjectName(QStringLiteral("tracePanel"));
    trace_->setAccessibleName(tr("Trace"));

    // What the program is, beside the picture of its window; its source below.
    auto* text = new QVBoxLayout;
    text->addWidget(title_);
    text->addWidget(about_);
    text->addWidget(tryThis_);
    auto* starting = new QHBoxLayout;
    starting->addWidget(startButton_);
    starting->addWidget(traceButton_);
    starting->addWidget(status_, 1);
    text->addLayout(starting);
    // How the next program runs: slowly, and handler by handler.
    auto* speedLabel = new QLabel(tr("Slow &motion:"));
    speedLabel->setBuddy(speed_);
    speed_->setObjectName(QStringLiteral("speed"));
    speed_->setAccessibleName(tr("Slow motion"));
    speed_->setToolTip(tr("How long each pass of the event pump, each Refresh and each timer tick lasts at least, "
                          "in the programs started from now on"));
    speed_->setAccessibleDescription(speed_->toolTip());
    for (const int ms : {0, 10, 50, 200})
        speed_->addItem(ms == 0 ? tr("Off: full speed") : tr("%1 ms a step").arg(ms), ms);
    stepButton_->setObjectName(QStringLiteral("stepButton"));
    stepButton_->setToolTip(tr("Lets the traced program run one handler and holds it before the next; starts the "
                               "chosen program with its trace, held before its first handler, when none runs"));
    stepButton_->setAccessibleDescription(stepButton_->toolTip());
    runButton_->setObjectName(QStringLiteral("runButton"));
    runButton_->setToolTip(tr("Lets the traced program that is held go on without holding"));
    runButton_->setAccessibleDescription(runButton_->toolTip());
    auto* pacing = new QHBoxLayout;
    pacing->addWidget(speedLabel);
    pacing->addWidget(speed_);
    pacing->addWidget(stepButton_);
    pacing->addWidget(runButton_);
    pacing->addStretch(1);
    text->addLayout(pacing);
    text->addWidget(myPrograms_);
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(text, 1);
    top->addWidget(preview_);
    // The trace beside the source, so that a line of the one can be found in the other.
    reading_->setObjectName(QStringLiteral("reading"));
    reading_->addWidget(sources_);
    reading_->addWidget(trace_);
    reading_->setStretchFactor(0, 3);
    reading_->setStretchFactor(1, 2);
    reading_->setChildrenCollapsible(false);
    // What the program is above its source, which a drag of the splitter can give more room.
    auto* describing = new QWidget;
    top->setContentsMargins(0, 0, 0, 0);
    describing->setLayout(top);
    details_->setObjectName(QStringLiteral("details"));
    details_->addWidget(describing);
    details_->addWidget(reading_);
    details_->setStretchFactor(1, 1);
    details_->setChildrenCollapsible(false);

    // The search above the list it filters.
    auto* listSide = new QWidget;
    auto* listLayout = new QVBoxLayout(listSide);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto* searching = new QHBoxLayout;
    searching->addWidget(searchLabel);
    searching->addWidget(search_, 1);
    listLayout->addLayout(searching);
    listLayout->addWidget(hint_);
    listLayout->addWidget(noMatch_);
    listLayout->addWidget(list_, 1);
    browser_->setObjectName(QStringLiteral("browser"));
    browser_->addWidget(listSide);
    browser_->addWidget(details_);
    browser_->setStretchFactor(1, 1);
    browser_->setChildrenCollapsible(false);

    skipped_->setObjectName(QStringLiteral("skipped"));
    statusBar_->addWidget(skipped_, 1);
    statusBar_->setSizeGripEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addWidget(emptyNotice_, 1);
    layout->addWidget(statusBar_);

    connect(previews_, &PreviewMaker::ready, this, &GalleryWindow::showPreview);
    connect(previews_, &PreviewMaker::failed, this, [this](const QString& programPath, const QString& reason) {
        const Program* shown = programOf(list_->currentItem());
        if (shown && shown->path == programPath) preview_->setText(tr("No picture of the window:\n%1").arg(reason));
    });
    // What is shown follows the list's cursor; only then are the source and the picture read.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { showProgram(item); });
    // activated comes from Enter or Return and from the style's way of opening an item with the mouse.
    connect(list_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { startProgramOf(list_->itemFromIndex(index), false); });
    connect(startButton_, &QPushButton::clicked, this, [this] { startProgramOf(list_->currentItem(), false); });
    connect(traceButton_, &QPushButton::clicked, this, [this] { startProgramOf(list_->currentItem(), true); });
    connect(stepButton_, &QPushButton::clicked, this, &GalleryWindow::step);
    connect(runButton_, &QPushButton::clicked, this, &GalleryWindow::runOn);
    connect(trace_, &TracePanel::handlerChosen, this, &GalleryWindow::showHandler);
    connect(search_, &QLineEdit::textChanged, this, &GalleryWindow::filterList);
    // From the search, the arrows and Enter go on into the list it filters; Escape empties it.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(key, search_, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated, list_,
                [this] { list_->setFocus(Qt::ShortcutFocusReason); });
    connect(new QShortcut(Qt::Key_Escape, search_, nullptr, nullptr, Qt::WidgetShortcut), &QShortcut::activated,
            search_, &QLineEdit::clear);

    // A copy made or built is listed at once, and chosen.
    connect(myPrograms_, &MyPrograms::listChanged, this, [this](const QString& programPath) {
        fillList(programFolder_);
        filterList(search_->text());
        if (QTreeWidgetItem* row = rowOf(programPath)) list_->setCurrentItem(row);
    });
    connect(myPrograms_, &MyPrograms::startRequested, this,
            [this](const QString& programPath) { startProgramOf(rowOf(programPath), false); });

    fillList(programFolder);
    restoreSettings();
}

void GalleryWindow::restoreSettings() {
    QSettings settings(settingsOwner, settingsName);
    const QSize room = screen()->availableGeometry().size() - frameAllowance;
    // However large it was on another screen, it opens within this one's room.
    const QSize wanted = settings.value(QStringLiteral("window/size"), firstSize).toSize();
    resize(wanted.boundedTo(room).expandedTo(minimumSizeHint().boundedTo(room)));
    if (settings.value(QStringLiteral("window/maximized"), false).toBool()) setWindowState(Qt::WindowMaximized);
    browser_->restoreState(settings.value(QStringLiteral("window/browser")).toByteArray());
    reading_->restoreState(settings.value(QStringLiteral("window/reading")).toByteArray());
    details_->restoreState(settings.value(QStringLiteral("window/details")).toByteArray());
    sources_->setZoom(settings.value(QStringLiteral("source/zoom"), 0).toInt());
    const QString last = settings.value(QStringLiteral("program")).toString();
    for (QTreeWidgetItem* row : list_->findItems(last, Qt::MatchExactly | Qt::MatchRecursive, nameColumn))
        if (programOf(row) != nullptr) list_->setCurrentItem(row);
}

void GalleryWindow::closeEvent(QCloseEvent* event) {
    QSettings settings(settingsOwner, settingsName);
    settings.setValue(QStringLiteral("window/maximized"), isMaximized());
    // The size to come back to, not the screen's.
    settings.setValue(QStringLiteral("window/size"), normalGeometry().size());
    settings.setValue(QStringLiteral("window/browser"), browser_->saveState());
    settings.setValue(QStringLiteral("window/reading"), reading_->saveState());
    settings.setValue(QStringLiteral("window/details"), details_->saveState());
    settings.setValue(QStringLiteral("source/zoom"), sources_->zoom());
    if (const Program* chosen = programOf(list_->currentItem()))
        settings.setValue(QStringLiteral("program"), chosen->name);
    QWidget::closeEvent(event);
}

void GalleryWindow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (painted_) return;
    painted_ = true;
    // The window shows first; the source and the picture of the program chosen come just after.
    // So does the selection in the description: a label whose text can be selected lays it out as
    // a document, several times the work of a plain label's, for the same pixels.
    QTimer::singleShot(0, this, [this] {
        for (QLabel* text : {about_, tryThis_}) text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        readProgram(list_->currentItem());
    });
}

void GalleryWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Once the window manager has put its frame round the window, the frame too goes on the screen.
    if (!framed_ && frameGeometry() != geometry()) {
        framed_ = true;
        keepOnScreen();
    }
}

void GalleryWindow::keepOnScreen() {
    if (isMaximized() || isFullScreen()) return;
    const QRect room = screen()->availableGeometry();
    const QRect frame = frameGeometry();
    if (room.contains(frame)) return;
    const QSize frameSize = frame.size() - size();
    resize(size().boundedTo(room.size() - frameSize));
    const QSize framed = size() + frameSize;
    move(std::clamp(frame.left(), room.left(), std::max(room.left(), room.right() + 1 - framed.width())),
         std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - framed.height())));
}

void GalleryWindow::filterList(const QString& text) {
    const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QTreeWidgetItem* firstShown = nullptr;
    for (int h = 0; h < list_->topLevelItemCount(); ++h) {
        QTreeWidgetItem* heading = list_->topLevelItem(h);
        bool anyShown = false;
        for (int r = 0; r < heading->childCount(); ++r) {
            QTreeWidgetItem* row = heading->child(r);
            const bool shown = matches(*programOf(row), words);
            row->setHidden(!shown);
            anyShown = anyShown || shown;
            if (shown && firstShown == nullptr) firstShown = row;
        }
        heading->setHidden(!anyShown);
    }
    QTreeWidgetItem* current = list_->currentItem();
    if (current == nullptr || current->isHidden()) list_->setCurrentItem(firstShown);
    noMatch_->setText(tr("No program has \u201c%1\u201d in its name or in what it shows.").arg(text.trimmed()));
    noMatch_->setVisible(firstShown == nullptr && !programs_.empty());
}

void GalleryWindow::fillList(const QString& programFolder) {
    Catalogue catalogue = findPrograms(programFolder);
    programs_ = std::move(catalogue.programs);
    std::vector<Program> own = myPrograms_->programs();
    programs_.insert(programs_.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    list_->clear();
    showSkipped(catalogue.skipped);
    // The headings first: the list lays itself out again for each heading spanned, which costs
    // little while it holds the headings alone.
    std::vector<QTreeWidgetItem*> headings;
    for (const Program& program : programs_) {
        if (!headings.empty() && headings.back()->text(0) == program.group) continue;
        auto* heading = new QTreeWidgetItem(list_, {program.group});
        heading->setFlags(Qt::ItemIsEnabled);
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        heading->setFirstColumnSpanned(true);
        heading->setExpanded(true);
        headings.push_back(heading);
    }
    auto heading = headings.begin();
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        const Program& program = programs_[i];
        if ((*heading)->text(0) != program.group) ++heading;
        auto* row = new QTreeWidgetItem(*heading, {program.name, program.shows});
        row->setData(0, indexRole, static_cast<int>(i));
        row->setToolTip(0, Qt::convertFromPlainText(program.path));
        if (program.step > 0) {
            row->setText(stepColumn, QString::number(program.step));
            row->setTextAlignment(stepColumn, Qt::AlignRight | Qt::AlignVCenter);
            row->setToolTip(stepColumn, tr("Step %1 of the suggested order").arg(program.step));
        }
    }

    const bool anyBuilt = !programs_.empty();
    hint_->setVisible(anyBuilt);
    browser_->setVisible(anyBuilt);
    emptyNotice_->setVisible(!anyBuilt);
    if (anyBuilt) {
        list_->setCurrentItem(list_->topLevelItem(0)->child(0));
        list_->setFocus();
    }
}

void GalleryWindow::showSkipped(const QStringList& skipped) {
    statusBar_->setVisible(!skipped.isEmpty());
    if (skipped.isEmpty()) return;
    // One line, however many there are; the tooltip tells each of the first twenty.
    constexpr qsizetype toldInFull = 20;
    skipped_->setText(skipped.size() == 1 ? tr("Not listed: %1").arg(skipped.front())
                                          : tr("Not listed: %1 descriptions, %2; and %3 more")
                                                .arg(skipped.size())
                                                .arg(skipped.front())
                                                .arg(skipped.size() - 1));
    QStringList told = skipped.mid(0, toldInFull);
    if (skipped.size() > toldInFull) told.append(tr("… and %1 more").arg(skipped.size() - toldInFull));
    skipped_->setToolTip(Qt::convertFromPlainText(told.join(QLatin1Char('\n')), Qt::WhiteSpacePre));
}

QTreeWidgetItem* GalleryWindow::rowOf(const QString& programPath) const {
    for (QTreeWidgetItemIterator it(list_); *it != nullptr; ++it)
        if (const Program* program = programOf(*it); program != nullptr && program->path == programPath) return *it;
    return nullptr;
}

const Program* GalleryWindow::programOf(const QTreeWidgetItem* item) const {
    if (item == nullptr || !item->data(0, indexRole).isValid()) {
        return nullptr; // a heading
    }
    return &programs_[static_cast<std::size_t>(item->data(0, indexRole).toInt())];
}

void GalleryWindow::showProgram(const QTreeWidgetItem* item) {
    const Program* program = programOf(item);
    QStringList listed;
    for (const Program& each : programs_) listed.append(each.name);
    myPrograms_->showProgram(program, listed);
    if (program == nullptr) {
        return;
    }
    title_->setText(tr("%1: %2").arg(program->name, program->shows));
    about_->setText(program->about);
    tryThis_->setText(tr("Try this: %1").arg(program->tryThis));
    status_->clear();
    if (painted_) readProgram(item);
}

void GalleryWindow::readProgram(const QTreeWidgetItem* item) {
    const Program* program = programOf(item);
    if (program == nullptr) {
        return;
    }
    preview_->setAccessibleName(tr("Picture of the window of %1").arg(program->name));
    sources_->showFiles(program->sources);
    if (const std::optional<QImage> picture = previews_->preview(program->path)) {
        showPreview(program->path, *picture);
    } else {
        preview_->setPixmap({});
        preview_->setText(tr("Drawing the window of %1…").arg(program->name));
    }
}

void GalleryWindow::showPreview(const QString& programPath, const QImage& picture) {
    const Program* shown = programOf(list_->currentItem());
    if (shown == nullptr || shown->path != programPath) {
        return; // the user has moved on
    }
    QPixmap pixmap = QPixmap::fromImage(picture);
    // A window larger than the room is shown smaller, never larger than it is.
    const QSize room = preview_->contentsRect().size() * devicePixelRatioF();
    if (pixmap.width() > room.width() || pixmap.height() > room.height()) {
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(devicePixelRatioF());
    }
    preview_->setPixmap(pixmap);
}

void GalleryWindow::step() {
    if (!trace_->tellProgram("s")) startProgramOf(list_->currentItem(), true, true);
}

void GalleryWindow::runOn() {
    if (!trace_->tellProgram("r")) status_->setText(tr("No traced program runs to go on."));
}

void GalleryWindow::startProgramOf(const QTreeWidgetItem* item, bool traced, bool stepping) {
    const Program* program = programOf(item);
    if (program == nullptr) {
        return;
    }
    Launch launch{program->path};
    launch.slowMs = speed_->currentData().toInt();
    launch.stepping = stepping;
    if (traced) {
        launch.traceChannel = trace_->openChannel(program->name, program->path);
    }
    const LaunchOutcome outcome = start_(launch);
    if (outcome.started) {
        status_->setText(traced && !launch.traceChannel.isEmpty() ? tr("%1 started, with its trace.").arg(program->name)
                                                                  : tr("%1 started.").arg(program->name));
        return;
    }
    if (traced) {
        trace_->closeChannel();
    }
    status_->setText(tr("%1 did not start.").arg(program->name));
    QMessageBox box(QMessageBox::Warning, windowTitleText, tr("%1 could not be started.").arg(program->name),
                    QMessageBox::Ok, this);
    // The box's informative text takes no text format of its own: it is given as rich text that
    // shows the plain text as it is.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(
        Qt::convertFromPlainText(tr("%1\n\n%2").arg(outcome.reason, program->path), Qt::WhiteSpaceNormal));
    box.exec();
    // Without a window manager nobody hands the focus back once the box is gone.
    activateWindow();
}

void GalleryWindow::showHandler(const QString& programPath, const QString& handler) {
    const Program* shown = programOf(list_->currentItem());
    if (shown == nullptr || shown->path != programPath) {
        // The trace of a program other than the one chosen: its source comes first.
        if (QTreeWidgetItem* row = rowOf(programPath)) list_->setCurrentItem(row);
        shown = programOf(list_->currentItem());
        if (shown == nullptr || shown->path != programPath) return;
    }
    const std::optional<SourcePlace> place = findHandler(
        shown->sources, [this](const QString& path) { return sources_->textOf(path); }, handler);
    // A line outside any handler of a program that starts from a form was written by the runtime.
    if ((!place || !sources_->showLines(place->path, place->first, place->last)) && !handler.isEmpty())
        status_->setText(tr("The definition of %1 is not in the source shown.").arg(handler));
}

} // namespace gallery
