#include "gallery_window.h"

#include "handler_source.h"
#include "preview.h"
#include "program_list.h"
#include "source_view.h"
#include "trace_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <utility>

namespace gallery {

namespace {

constexpr int indexRole = Qt::UserRole;
const QString windowTitleText = QStringLiteral("Forms Suite Gallery");
// The preview's room: the largest window of the suite at its own size.
constexpr QSize previewRoom{480, 360};

} // namespace

GalleryWindow::GalleryWindow(const QString& programFolder, Starter start, const QString& cacheFolder, QWidget* parent)
    : QWidget(parent), start_(std::move(start)), list_(new ProgramList), browser_(new QSplitter(Qt::Horizontal)),
      hint_(new QLabel(tr("Double-click a program, or select it and press Enter, to start it."))),
      emptyNotice_(new QLabel), details_(new QWidget), title_(new QLabel), about_(new QLabel), tryThis_(new QLabel),
      startButton_(new QPushButton(tr("&Start"))), traceButton_(new QPushButton(tr("Start with &trace"))),
      status_(new QLabel), statusBar_(new QStatusBar), skipped_(new QLabel), preview_(new QLabel),
      sources_(new SourceView), trace_(new TracePanel),
      previews_(new PreviewMaker(cacheFolder, devicePixelRatioF(), this)) {
    setWindowTitle(windowTitleText);
    resize(1280, 860);

    list_->setObjectName(QStringLiteral("programList"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Program"), tr("Shows")});
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setExpandsOnDoubleClick(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->setSectionsMovable(false);
    list_->setColumnWidth(0, 130);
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
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    about_->setObjectName(QStringLiteral("about"));
    tryThis_->setObjectName(QStringLiteral("tryThis"));
    startButton_->setObjectName(QStringLiteral("startButton"));
    traceButton_->setObjectName(QStringLiteral("traceButton"));
    traceButton_->setToolTip(tr("Starts the program and shows beside its source what happens inside it"));
    status_->setObjectName(QStringLiteral("status"));
    preview_->setObjectName(QStringLiteral("preview"));
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(previewRoom);
    preview_->setFrameShape(QFrame::StyledPanel);
    sources_->setObjectName(QStringLiteral("sources"));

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
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(text, 1);
    top->addWidget(preview_);
    // The trace beside the source, so that a line of the one can be found in the other.
    auto* reading = new QSplitter(Qt::Horizontal);
    reading->addWidget(sources_);
    reading->addWidget(trace_);
    reading->setStretchFactor(0, 3);
    reading->setStretchFactor(1, 2);
    reading->setChildrenCollapsible(false);
    auto* detailsLayout = new QVBoxLayout(details_);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    detailsLayout->addLayout(top);
    detailsLayout->addWidget(reading, 1);

    auto* listSide = new QWidget;
    auto* listLayout = new QVBoxLayout(listSide);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(hint_);
    listLayout->addWidget(list_);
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
    connect(trace_, &TracePanel::handlerChosen, this, &GalleryWindow::showHandler);

    fillList(programFolder);
}

void GalleryWindow::fillList(const QString& programFolder) {
    Catalogue catalogue = findPrograms(programFolder);
    programs_ = std::move(catalogue.programs);
    showSkipped(catalogue.skipped);
    QTreeWidgetItem* heading = nullptr;
    for (std::size_t i = 0; i < programs_.size(); ++i) {
        const Program& program = programs_[i];
        if (heading == nullptr || heading->text(0) != program.group) {
            heading = new QTreeWidgetItem(list_, {program.group});
            heading->setFlags(Qt::ItemIsEnabled);
            QFont bold = heading->font(0);
            bold.setBold(true);
            heading->setFont(0, bold);
            heading->setFirstColumnSpanned(true);
            heading->setExpanded(true);
        }
        auto* row = new QTreeWidgetItem(heading, {program.name, program.shows});
        row->setData(0, indexRole, static_cast<int>(i));
        row->setToolTip(0, Qt::convertFromPlainText(program.path));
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

const Program* GalleryWindow::programOf(const QTreeWidgetItem* item) const {
    if (item == nullptr || !item->data(0, indexRole).isValid()) {
        return nullptr; // a heading
    }
    return &programs_[static_cast<std::size_t>(item->data(0, indexRole).toInt())];
}

void GalleryWindow::showProgram(const QTreeWidgetItem* item) {
    const Program* program = programOf(item);
    if (program == nullptr) {
        return;
    }
    title_->setText(tr("%1: %2").arg(program->name, program->shows));
    about_->setText(program->about);
    tryThis_->setText(tr("Try this: %1").arg(program->tryThis));
    status_->clear();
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

void GalleryWindow::startProgramOf(const QTreeWidgetItem* item, bool traced) {
    const Program* program = programOf(item);
    if (program == nullptr) {
        return;
    }
    Launch launch{program->path};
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
        for (QTreeWidgetItemIterator row(list_); *row; ++row)
            if (const Program* program = programOf(*row); program && program->path == programPath) {
                list_->setCurrentItem(*row);
                break;
            }
        shown = programOf(list_->currentItem());
        if (shown == nullptr || shown->path != programPath) return;
    }
    const std::optional<SourcePlace> place = findHandler(
        shown->sources, [this](const QString& path) { return sources_->textOf(path); }, handler);
    if (!place || !sources_->showLines(place->path, place->first, place->last))
        status_->setText(tr("The definition of %1 is not in the source shown.").arg(handler));
}

} // namespace gallery
