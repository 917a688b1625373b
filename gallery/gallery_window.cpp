#include "gallery_window.h"

#include "catalogue.h"
#include "program_list.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QVBoxLayout>

#include <utility>

namespace gallery {

namespace {

constexpr int pathRole = Qt::UserRole;
const QString windowTitleText = QStringLiteral("Forms Suite Gallery");

}  // namespace

GalleryWindow::GalleryWindow(const QString &programFolder, Starter start, QWidget *parent)
    : QWidget(parent),
      start_(std::move(start)),
      list_(new ProgramList(this)),
      hint_(new QLabel(tr("Double-click a program, or select it and press Enter, to start it."), this)),
      emptyNotice_(new QLabel(this)) {
    setWindowTitle(windowTitleText);
    resize(520, 560);

    list_->setObjectName(QStringLiteral("programList"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Program"), tr("Shows")});
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setExpandsOnDoubleClick(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->setSectionsMovable(false);
    list_->setColumnWidth(0, 160);

    emptyNotice_->setObjectName(QStringLiteral("emptyNotice"));
    emptyNotice_->setWordWrap(true);
    emptyNotice_->setAlignment(Qt::AlignCenter);
    emptyNotice_->setText(
        tr("No programs have been built yet.\n\nBuild the suite, then open the gallery again.\n\n(Looked in %1)")
            .arg(programFolder));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint_);
    layout->addWidget(list_);
    layout->addWidget(emptyNotice_, 1);

    fillList(programFolder);

    // activated comes from Enter or Return and from the style's way of opening an item with the mouse.
    connect(list_, &QAbstractItemView::activated, this,
            [this](const QModelIndex &index) { startProgramOf(list_->itemFromIndex(index)); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
}

void GalleryWindow::fillList(const QString &programFolder) {
    const std::vector<BuiltProgram> built = builtPrograms(programFolder);
    for (const Subsystem &subsystem : subsystems()) {
        QTreeWidgetItem *heading = nullptr;
        for (const BuiltProgram &entry : built) {
            if (entry.program->subsystem != subsystem.number) {
                continue;
            }
            if (heading == nullptr) {
                heading = new QTreeWidgetItem(list_, {QString::fromUtf8(subsystem.heading)});
                heading->setFlags(Qt::ItemIsEnabled);
                QFont bold = heading->font(0);
                bold.setBold(true);
                heading->setFont(0, bold);
                heading->setFirstColumnSpanned(true);
            }
            auto *row = new QTreeWidgetItem(heading, {QString::fromLatin1(entry.program->name),
                                                      QString::fromUtf8(entry.program->shows)});
            row->setData(0, pathRole, entry.path);
        }
        if (heading != nullptr) {
            heading->setExpanded(true);
        }
    }

    const bool anyBuilt = !built.empty();
    hint_->setVisible(anyBuilt);
    list_->setVisible(anyBuilt);
    emptyNotice_->setVisible(!anyBuilt);
    if (anyBuilt) {
        QTreeWidgetItem *first = list_->topLevelItem(0)->child(0);
        list_->setCurrentItem(first);
        list_->setFocus();
    }
}

void GalleryWindow::startProgramOf(const QTreeWidgetItem *item) {
    const QString path = item->data(0, pathRole).toString();
    if (path.isEmpty()) {
        return;  // a heading
    }
    const LaunchOutcome outcome = start_(path);
    if (!outcome.started) {
        QMessageBox box(QMessageBox::Warning, windowTitleText,
                        tr("%1 could not be started.").arg(item->text(0)), QMessageBox::Ok, this);
        box.setInformativeText(tr("%1\n\n%2").arg(outcome.reason, path));
        box.exec();
        // Without a window manager nobody hands the focus back once the box is gone.
        activateWindow();
    }
}

}  // namespace gallery
