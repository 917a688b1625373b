/*
 * Gives each traced program a tab and moves its output from the channel to the screen in stages.
 * Bytes are cut into lines, the lines wait in a queue, and a timer hands them in batches to a
 * model that a filter and a list view sit on. Each run calls back into the panel after a batch or
 * a change of state, and the panel then renews the tab's title, the heading and the handler being
 * followed. The buttons, shortcuts and find field act on the current tab, while the choice of
 * kinds is shared by all tabs. Choosing a line, following, and a program held before a handler all
 * end in the same signal, handlerChosen.
 */
#include "trace_panel.h"

#include "trace_channel.h"
#include "trace_model.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QSaveFile>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <deque>
#include <functional>
#include <optional>

namespace gallery {

namespace {

// A run keeps at most this many lines; the oldest go beyond it, and a line says so.
constexpr qsizetype keptLines = 50000;
// How often lines that came are shown, and how many at most each time, so that a program that
// writes without pause neither floods the gallery nor waits for it.
constexpr int feedMs = 40;
// With a turn every 40 ms this allows at most about 125,000 lines a second, and a full queue of
// 50,000 lines takes ten turns to show.
constexpr qsizetype linesAtOnce = 5000;
// Ended runs beyond this many tabs close, the oldest first.
constexpr int keptRuns = 8;

// The lines of the kinds chosen.
class KindFilter : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The choice is copied, so a later change in the panel reaches this filter only through
    // another call. Rows already in the view are judged again at once.
    void show(const std::array<bool, lineKinds>& kinds) {
        shown_ = kinds;
        invalidateFilter();
    }

protected:
    // A kind outside 0 to 5 passes whatever is chosen, so a row with such a kind cannot be
    // filtered away. The range is tested before the array is indexed, and that order must stay.
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const int kind = sourceModel()->index(row, 0, parent).data(TraceModel::KindRole).toInt();
        return kind < 0 || kind >= lineKinds || shown_[static_cast<std::size_t>(kind)];
    }

private:
    std::array<bool, lineKinds> shown_{true, true, true, true, true, true};
};

} // namespace

// One traced run: its channel, the lines that came and are still to be shown, and the view of them.
class TraceRun : public QWidget {
public:
    // The model and the filter belong to this widget as their QObject parent, and the view is
    // given to it by the layout. The timer is only set up here; the first queued line starts it.
    TraceRun(const QString& programName, const QString& programPath, QWidget* parent)
        : QWidget(parent), name(programName), path(programPath), model(new TraceModel(keptLines, this)),
          filter(new KindFilter(this)), view(new QListView) {
        filter->setSourceModel(model);
        view->setObjectName(QStringLiteral("trace"));
        view->setModel(filter);
        // Lets the view measure one row and use that size for the others, which matters with tens
        // of thousands of lines. It holds only as long as every row has the same height.
        view->setUniformItemSizes(true);
        // A line too long for the panel loses its middle, so that a fold's count at its end still shows.
        view->setTextElideMode(Qt::ElideMiddle);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        view->setAccessibleName(tr("Trace of %1").arg(programName));
        view->setAccessibleDescription(
            tr("Enter shows the code of the line's handler; Right opens a folded line, Left closes it"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        feeding.setInterval(feedMs);
        connect(&feeding, &QTimer::timeout, this, [this] { feed(); });
    }

    // Lines as they come from the program, shown at the next turn of the feed.
    void take(const QByteArray& bytes) {
        // Bytes may stop anywhere, even inside a UTF-8 character, so text is decoded only once its
        // line is whole. After "ab\ncd" the line "ab" is queued and "cd" stays; a following "e\n"
        // then completes "cde".
        partial += bytes;
        qsizetype start = 0;
        for (qsizetype end; (end = partial.indexOf('\n', start)) >= 0; start = end + 1)
            queue(QString::fromUtf8(partial.constData() + start, end - start));
        // Start is now just past the last line end found, or still 0 when there was none, and then
        // nothing is removed.
        partial.remove(0, start);
    }

    // Lines from the program and the gallery's own notes both enter here, so they keep one order.
    // The held callback runs before the line is queued, and so also while the run is paused.
    void queue(const QString& line) {
        // A program that waits before a handler shows it in the source at once, Follow or not.
        if (const QStringView text = QStringView(line).trimmed(); held && text.startsWith(u"held before ")) {
            // Skips the 12 characters of "held before " and takes the text up to the next space,
            // or all of it when no space follows. "held before Form1.cmdStart_Click ..." gives
            // "Form1.cmdStart_Click".
            const QStringView handler = text.mid(12);
            held(handler.left(handler.indexOf(u' ')).toString());
        }
        waiting.push_back(line);
        // A reader far behind lets the oldest go; the line after them says how many.
        if (static_cast<qsizetype>(waiting.size()) > keptLines) {
            // The 50,001st waiting line pushes out the first, so memory stays bounded while the
            // run is paused or the program writes faster than the feed shows.
            waiting.pop_front();
            ++waitingLetGo;
        }
        if (!feeding.isActive()) feeding.start();
    }

    // One turn of the timer, also called directly when a run ends or goes on after a pause. The
    // timer stops at the first turn that finds nothing waiting. While paused with lines waiting it
    // keeps running, so that the count of waiting lines in the heading stays current.
    void feed() {
        if (paused || waiting.empty()) {
            if (waiting.empty()) feeding.stop();
            if (changed) changed();
            return;
        }
        QStringList batch;
        if (waitingLetGo > 0) {
            // The note goes first, because the lines it counts were older than all that still
            // wait. It takes one place in the batch, leaving room for 4,999 lines.
            batch.append(tr("(%L1 lines let go before they could be shown)").arg(waitingLetGo));
            waitingLetGo = 0;
        }
        while (!waiting.empty() && batch.size() < linesAtOnce) {
            batch.append(std::move(waiting.front()));
            waiting.pop_front();
        }
        QScrollBar* bar = view->verticalScrollBar();
        // Must be read before the append, which can raise the maximum. The view then follows new
        // lines only for a reader who was already at the end, and one who scrolled up is not
        // pulled down.
        const bool atEnd = bar->value() == bar->maximum();
        model->append(batch);
        // Finishing the model has to wait for the last queued line. A run that ended with a long
        // queue, or while paused, gets here on a later turn.
        if (ended && waiting.empty()) model->finish();
        if (atEnd) view->scrollToBottom();
        if (changed) changed();
    }

    // Nothing more comes: what is left is shown, and that the program has ended.
    void end() {
        // A last line without a line end would otherwise stay in partial and never be shown.
        if (!partial.isEmpty()) queue(QString::fromUtf8(partial));
        partial.clear();
        queue(tr("(%1 has ended)").arg(name));
        ended = true;
        // This runs inside the channel's own ended signal, so deleting the channel here would
        // destroy the sender while it is still emitting. Releasing it makes the pointer null at
        // once, which tellProgram relies on, and the event loop deletes it later.
        if (channel) channel.release()->deleteLater();
        feed();
    }

    // Pausing stops only the showing: take and queue go on. Going on again shows a first batch at
    // once instead of at the next tick.
    void setPaused(bool pause) {
        paused = pause;
        if (!paused) feed();
        if (changed) changed();
    }

    // Partial is kept on purpose: the rest of that line is still to come, and without its start it
    // would appear as a broken line.
    void clear() {
        model->clear();
        waiting.clear();
        waitingLetGo = 0;
    }

    // The handler of a line as the view shows it.
    QString handlerOf(const QModelIndex& index) const { return index.data(TraceModel::HandlerRole).toString(); }

    // Takes an index of the filter, not of the model. Without a value for open the fold is
    // switched over; with one it is put in that state, so Right on an open fold leaves it open.
    void toggleFold(const QModelIndex& index, std::optional<bool> open = {}) {
        if (index.data(TraceModel::FoldRole).toInt() == 0) return;
        const bool opening = open.value_or(!index.data(TraceModel::OpenRole).toBool());
        // Opening or closing changes the rows of the model, after which a plain index may no
        // longer be valid. The persistent one moves with its row, so the same line can be made
        // current again.
        const QPersistentModelIndex kept(index);
        model->setOpen(filter->mapToSource(index).row(), opening);
        if (kept.isValid()) view->setCurrentIndex(kept);
    }

    QString name;
    QString path;
    TraceModel* model;
    KindFilter* filter;
    QListView* view;
    // Null when no channel could be opened and again once the program has ended, so test it before
    // use.
    std::unique_ptr<TraceChannel> channel;
    QByteArray partial; // the start of a line whose end has not come yet
    std::deque<QString> waiting;
    // Counts the lines dropped from waiting since the last batch; feed reports the number and sets
    // it back to 0.
    qint64 waitingLetGo = 0;
    bool paused = false;
    // Set when nothing more can come, also when the channel failed to open. Only such runs are
    // closed to make room for new ones.
    bool ended = false;
    QTimer feeding;
    std::function<void()> changed;            // after lines are shown, or the run's state changes
    std::function<void(const QString&)> held; // the program waits for Step before this handler
};

// Builds the controls once; they serve whichever run is current. Widgets made without a parent get
// this panel as theirs when the layouts are attached to it.
TracePanel::TracePanel(QWidget* parent)
    : QWidget(parent), heading_(new QLabel(tr("Trace"))), placeholder_(new QLabel), runs_(new QTabWidget),
      pause_(new QToolButton), clear_(new QToolButton), save_(new QToolButton), kinds_(new QToolButton),
      follow_(new QToolButton), findField_(new QLineEdit), findState_(new QLabel), shownKinds_{},
      folder_(std::make_unique<ChannelFolder>()) {
    shownKinds_.fill(true);
    heading_->setObjectName(QStringLiteral("traceHeading"));
    heading_->setTextFormat(Qt::PlainText);
    placeholder_->setObjectName(QStringLiteral("tracePlaceholder"));
    placeholder_->setWordWrap(true);
    placeholder_->setAlignment(Qt::AlignCenter);
    placeholder_->setText(
        tr("Start a program with its trace to follow here what happens inside it as you use it: each event and "
           "its handler, each property a handler sets, each message or input box and its answer, each form "
           "loaded, shown or unloaded, each drawing method."));
    runs_->setObjectName(QStringLiteral("traceRuns"));
    runs_->setDocumentMode(true);
    runs_->setTabsClosable(true);
    runs_->setAccessibleName(tr("Traced runs"));

    const auto button = [this](QToolButton* b, const char* name, const QString& text, const QString& tip) {
        b->setObjectName(QString::fromLatin1(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')).remove(QChar(0x2026)));
        b->setAccessibleDescription(tip);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::StrongFocus);
    };
    button(pause_, "tracePause", tr("&Pause"),
           tr("Holds the trace where it is while the program goes on; the lines "
              "that come meanwhile show when it goes on"));
    pause_->setCheckable(true);
    button(clear_, "traceClear", tr("C&lear"), tr("Clears the trace shown"));
    button(save_, "traceSave", tr("Sa&ve\u2026"), tr("Saves the trace shown to a file, its repeats unfolded"));
    button(kinds_, "traceKinds", tr("&Kinds"), tr("Chooses the kinds of line shown"));
    button(follow_, "traceFollow", tr("Follo&w"), tr("Shows in the source the handler that runs now"));
    follow_->setCheckable(true);

    // The kinds are the button's own actions, whose menu it makes each time it is pressed: the
    // gallery opens without a menu that most sessions never show.
    const std::array<QString, lineKinds> kindNames{tr("&Events"), tr("&Property assignments"), tr("&Boxes"),
                                                   tr("&Forms"),  tr("&Drawing and printing"), tr("&Other calls")};
    // The position in kindNames is the number of the LineKind and the index into shownKinds_, so
    // the names must stay in the order of that enum.
    for (std::size_t kind = 0; kind < kindNames.size(); ++kind) {
        auto* action = new QAction(kindNames[kind], kinds_);
        kinds_->addAction(action);
        action->setCheckable(true);
        // Checked before the signal is connected, so building the actions does not run the
        // filters.
        action->setChecked(true);
        action->setObjectName(QStringLiteral("traceKind%1").arg(kind));
        connect(action, &QAction::toggled, this, [this, kind](bool on) {
            shownKinds_[kind] = on;
            applyKinds();
        });
    }
    kinds_->setPopupMode(QToolButton::InstantPopup);

    auto* findLabel = new QLabel(tr("F&ind:"));
    findLabel->setBuddy(findField_);
    findField_->setObjectName(QStringLiteral("traceFind"));
    findField_->setPlaceholderText(tr("in the trace (Ctrl+F)"));
    findField_->setClearButtonEnabled(true);
    findField_->setAccessibleName(tr("Find in the trace"));
    findField_->setAccessibleDescription(tr("Enter or F3 goes to the next line, Shift with it to the one before"));
    findState_->setObjectName(QStringLiteral("traceFindState"));
    findState_->setTextFormat(Qt::PlainText);
    // Makes one of the two find buttons; backward is captured by value, since the button outlives
    // this call.
    const auto arrow = [this](Qt::ArrowType direction, const QString& tip, bool backward) {
        auto* b = new QToolButton;
        b->setArrowType(direction);
        b->setAutoRaise(true);
        b->setToolTip(tip);
        b->setAccessibleName(tip);
        b->setFocusPolicy(Qt::NoFocus); // Enter and F3 do the same from the keyboard
        connect(b, &QToolButton::clicked, this, [this, backward] { findNext(backward); });
        return b;
    };

    // The controls on one line and finding on the next, so that the panel stays narrow.
    auto* controls = new QHBoxLayout;
    controls->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {pause_, clear_, save_, kinds_, follow_}) controls->addWidget(b);
    controls->addStretch(1);
    auto* finding = new QHBoxLayout;
    finding->setContentsMargins(0, 0, 0, 0);
    finding->addWidget(findLabel);
    finding->addWidget(findField_, 1);
    finding->addWidget(arrow(Qt::UpArrow, tr("Previous (Shift+F3)"), true));
    finding->addWidget(arrow(Qt::DownArrow, tr("Next (F3)"), false));
    finding->addWidget(findState_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading_);
    layout->addLayout(controls);
    layout->addLayout(finding);
    layout->addWidget(runs_, 1);
    layout->addWidget(placeholder_, 1);
    // The tabs and the placeholder share the same place in the layout, and one of them is shown at
    // a time: the placeholder as long as there is no run.
    runs_->hide();

    connect(pause_, &QToolButton::toggled, this, [this](bool on) {
        if (TraceRun* run = currentRun()) run->setPaused(on);
    });
    connect(clear_, &QToolButton::clicked, this, [this] {
        if (TraceRun* run = currentRun()) run->clear();
        showCurrent();
    });
    connect(save_, &QToolButton::clicked, this, &TracePanel::save);
    connect(follow_, &QToolButton::toggled, this, [this](bool on) {
        // Forgetting the last handler makes switching Follow on show the running one at once, even
        // if it was the last one shown before.
        followed_.clear();
        if (on)
            if (TraceRun* run = currentRun()) follow(run);
    });
    connect(runs_, &QTabWidget::currentChanged, this, [this] {
        // Another run may be inside a handler of the same name, which follow would otherwise take
        // for already shown.
        followed_.clear();
        showCurrent();
    });
    connect(runs_, &QTabWidget::tabCloseRequested, this, &TracePanel::closeRun);
    connect(findField_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    connect(findField_, &QLineEdit::textChanged, this, [this] { findState_->clear(); });

    // The shortcut is owned by the widget it works within. The context decides how far it reaches:
    // the find field alone, or anything in the panel that has the focus.
    const auto shortcut = [this](const QKeySequence& keys, QWidget* within, Qt::ShortcutContext context, auto act) {
        connect(new QShortcut(keys, within, nullptr, nullptr, context), &QShortcut::activated, this, act);
    };
    // Return and the keypad's Enter are different keys to Qt, so each needs its own shortcut.
    for (const QKeySequence& keys : {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)})
        shortcut(keys, findField_, Qt::WidgetShortcut, [this] { findNext(true); });
    shortcut(QKeySequence(Qt::Key_Escape), findField_, Qt::WidgetShortcut, [this] {
        if (TraceRun* run = currentRun()) run->view->setFocus(Qt::ShortcutFocusReason);
    });
    // While the focus is in the trace.
    constexpr auto within = Qt::WidgetWithChildrenShortcut;
    shortcut(QKeySequence::Find, this, within, [this] {
        findField_->setFocus(Qt::ShortcutFocusReason);
        findField_->selectAll();
    });
    shortcut(QKeySequence::FindNext, this, within, [this] { findNext(); });
    shortcut(QKeySequence::FindPrevious, this, within, [this] { findNext(true); });
    shortcut(QKeySequence::Save, this, within, [this] { save(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this, within, [this] { closeRun(runs_->currentIndex()); });
}

// The programs still connected say nothing more to a panel that is going.
TracePanel::~TracePanel() = default;

// The cast holds because openChannel is the only place that adds pages, and it adds only TraceRun.
// Without tabs the result is null, which callers must test.
TraceRun* TracePanel::currentRun() const { return static_cast<TraceRun*>(runs_->currentWidget()); }

// The run, its callbacks and its tab are set up before the channel is opened, so that a failure
// can be told in the tab like any other line.
QString TracePanel::openChannel(const QString& programName, const QString& programPath) {
    // Runs that have ended make room, the oldest first.
    for (int i = 0; runs_->count() >= keptRuns && i < runs_->count();) {
        // After a close the next tab slides into position i, so i moves on only past a run that
        // still goes. If all eight still run, none is closed and a ninth tab is added.
        if (static_cast<TraceRun*>(runs_->widget(i))->ended)
            closeRun(i);
        else
            ++i;
    }
    auto* run = new TraceRun(programName, programPath, runs_);
    // A new filter starts with every kind shown, so it has to be given the panel's present choice.
    run->filter->show(shownKinds_);
    // Counts the open tabs of the same program and this one: with one "Calc" open, the next is
    // titled "Calc (2)".
    int sameProgram = 1;
    for (int i = 0; i < runs_->count(); ++i)
        if (static_cast<TraceRun*>(runs_->widget(i))->name == programName) ++sameProgram;
    const QString title = sameProgram == 1 ? programName : tr("%1 (%2)").arg(programName).arg(sameProgram);
    // The bare title is kept apart from the tab's text, because changed runs again and again and
    // would otherwise add "(ended)" to a text that already has it.
    run->setProperty("title", title);
    run->changed = [this, run] {
        // Looked up each time, since closing an earlier tab shifts the positions. A run that is
        // not in a tab has nothing to renew.
        const int at = runs_->indexOf(run);
        if (at < 0) return;
        const QString title = run->property("title").toString();
        runs_->setTabText(at, run->ended ? tr("%1 (ended)").arg(title) : title);
        if (run == currentRun()) {
            showCurrent();
            follow(run);
        }
    };
    // Not limited to the current tab: a program that waits in a background tab also brings up its
    // handler.
    run->held = [this, run](const QString& handler) { emit handlerChosen(run->path, handler); };
    // Both are watched because keys arrive at the view itself, but mouse presses at its viewport.
    run->view->installEventFilter(this);
    run->view->viewport()->installEventFilter(this);
    const auto chosen = [this, run](const QModelIndex& index) { emit handlerChosen(run->path, run->handlerOf(index)); };
    connect(run->view, &QAbstractItemView::clicked, this, chosen);
    connect(run->view, &QAbstractItemView::activated, this, chosen);
    runs_->setCurrentIndex(runs_->addTab(run, title));
    runs_->setTabToolTip(runs_->indexOf(run), tr("The trace of %1").arg(programName));
    runs_->show();
    placeholder_->hide();

    QString fault;
    run->channel = TraceChannel::open(*folder_, fault);
    if (!run->channel) {
        run->queue(tr("No trace: %1").arg(fault));
        // Set before feed, so that feed also finishes the model and the failed run counts as one
        // that may be closed.
        run->ended = true;
        run->feed();
        return {};
    }
    // The run is the context of both connections, so they end with it and no bytes reach a deleted
    // run.
    connect(run->channel.get(), &TraceChannel::received, run, [run](const QByteArray& bytes) { run->take(bytes); });
    connect(run->channel.get(), &TraceChannel::ended, run, [run] { run->end(); });
    showCurrent();
    return run->channel->path();
}

bool TracePanel::tellProgram(const QByteArray& command) {
    TraceRun* run = currentRun();
    // The order of the tests matters: the channel is null for a run that has ended, and only a
    // connected one is asked to send.
    return run != nullptr && run->channel && run->channel->connected() && run->channel->send(command);
}

void TracePanel::closeChannel() {
    // New runs are added at the end and the tabs are not made movable, so the last tab is the
    // newest run.
    if (runs_->count() > 0) closeRun(runs_->count() - 1);
}

void TracePanel::closeRun(int index) {
    QWidget* run = runs_->widget(index);
    // The shortcut passes -1 when there is no tab, and widget gives null for it.
    if (run == nullptr) return;
    runs_->removeTab(index);
    // Removing a tab leaves its page alive, so the page is deleted here, and its timer, queue and
    // any channel go with it.
    delete run;
    runs_->setVisible(runs_->count() > 0);
    placeholder_->setVisible(runs_->count() == 0);
    showCurrent();
}

// Brings the heading and the Pause button in line with the current run; called after each change
// of tab or of that run's state.
void TracePanel::showCurrent() {
    TraceRun* run = currentRun();
    if (run == nullptr) {
        heading_->setText(tr("Trace"));
        return;
    }
    QString said = tr("Trace of %1").arg(run->name);
    if (run->paused)
        said = run->waiting.empty() ? tr("%1, paused").arg(said)
                                    : tr("%1, paused: %L2 lines wait").arg(said).arg(run->waiting.size());
    heading_->setText(said);
    // Without the blocker, setting the button would fire toggled, which calls setPaused, which in
    // turn leads back here through changed.
    const QSignalBlocker quiet(pause_);
    pause_->setChecked(run->paused);
}

// Works from the lines already in the model, so it keeps step with what is shown rather than with
// what still waits. A handler is announced once until another one runs, so repeated ticks of one
// timer do not keep pulling the source away from where the user went.
void TracePanel::follow(TraceRun* run) {
    if (!follow_->isChecked() || run->paused) return;
    const QString handler = run->model->runningHandler();
    if (handler.isEmpty() || handler == followed_) return;
    followed_ = handler;
    emit handlerChosen(run->path, handler);
}

bool TracePanel::findNext(bool backward) {
    TraceRun* run = currentRun();
    const QString wanted = findField_->text();
    if (run == nullptr || wanted.isEmpty()) return false;
    QAbstractItemModel* lines = run->view->model();
    const int count = lines->rowCount();
    // Without a current line the search starts just outside the list: -1 leads forward to row 0,
    // and count leads backward to the last row.
    const int from = run->view->currentIndex().isValid() ? run->view->currentIndex().row() : (backward ? count : -1);
    for (int step = 1; step <= count; ++step) {
        // Wraps at both ends; adding count keeps the row from being negative. With 5 rows, forward
        // from 4 gives 5 % 5 = 0, and backward from 0 gives (-1 + 5) % 5 = 4. The last step
        // returns to the current line, so a sole match there is still found.
        const int row = ((from + (backward ? -step : step)) % count + count) % count;
        const QModelIndex index = lines->index(row, 0);
        // Searches the rows the filter lets through, and the line as it came rather than the text
        // displayed for it.
        if (index.data(TraceModel::LineRole).toString().contains(wanted, Qt::CaseInsensitive)) {
            run->view->setCurrentIndex(index);
            run->view->scrollTo(index, QAbstractItemView::PositionAtCenter);
            findState_->clear();
            return true;
        }
    }
    findState_->setText(tr("Not found"));
    return false;
}

void TracePanel::save() {
    TraceRun* run = currentRun();
    if (run == nullptr) return;
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save the trace of %1").arg(run->name),
                                     QDir::home().filePath(tr("%1 trace.txt").arg(run->name)), tr("Text (*.txt)"));
    if (path.isEmpty()) return;
    // Writes beside the target and replaces it only on commit, so a failed save leaves an existing
    // file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&file);
        run->model->write(out);
        // Lines not yet shown, as in a paused run, are saved after those in the model. The chosen
        // kinds play no part: hidden lines are written too.
        for (const QString& line : run->waiting) out << line << '\n';
        // The stream has its own buffer, which must reach the file before the commit.
        out.flush();
        if (file.commit()) return;
    }
    QMessageBox::warning(this, tr("Save the trace"),
                         tr("The trace could not be saved to %1: %2").arg(path, file.errorString()));
}

void TracePanel::applyKinds() {
    // Goes to background tabs too, so that changing tabs never shows an older choice.
    for (int i = 0; i < runs_->count(); ++i) static_cast<TraceRun*>(runs_->widget(i))->filter->show(shownKinds_);
}

// Returning true keeps the event from the view; whatever is not about a fold goes on to it. Only
// the current run's view is compared, the others being hidden.
bool TracePanel::eventFilter(QObject* watched, QEvent* event) {
    TraceRun* run = currentRun();
    if (run == nullptr) return false;
    if (watched == run->view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex index = run->view->currentIndex();
        // An invalid index gives no data, which reads as 0, so without a current line the keys
        // keep their usual meaning.
        const bool isFold = index.data(TraceModel::FoldRole).toInt() > 0;
        if (isFold && (key == Qt::Key_Right || key == Qt::Key_Plus)) {
            run->toggleFold(index, true);
            return true;
        }
        if (isFold && (key == Qt::Key_Left || key == Qt::Key_Minus)) {
            run->toggleFold(index, false);
            return true;
        }
    }
    if (watched == run->view->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The mark before a folded line opens or closes it.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The press counts as on the mark when it falls within the mark's width plus 4 pixels from
        // the left edge: with a width of 16, x from 0 to 19. Further right it is an ordinary click
        // that chooses the line's handler.
        const QModelIndex index = run->view->indexAt(at);
        if (index.isValid() && index.data(TraceModel::FoldRole).toInt() > 0 &&
            at.x() < run->view->fontMetrics().horizontalAdvance(QStringLiteral("\u25B8 ")) + 4) {
            run->toggleFold(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace gallery
