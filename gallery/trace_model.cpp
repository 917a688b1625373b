#include "trace_model.h"

#include <QTextStream>

#include <algorithm>
#include <array>

namespace gallery {

namespace {

// The most lines that are folded when they repeat in turn.
constexpr std::size_t maxPeriod = 4;
// A fold keeps at most this share of the lines kept, its oldest repeats going first.
constexpr qsizetype foldShare = 4;

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The text before the first space, or all of it.
QStringView firstWord(QStringView line) {
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    return space < 0 ? line : line.left(space);
}

// Form1.cmdStart_Click: a form, a dot, and a handler's name with an underscore in it.
bool namesAHandler(QStringView word) {
    const qsizetype dot = word.indexOf(QLatin1Char('.'));
    if (dot <= 0 || word.indexOf(QLatin1Char('.'), dot + 1) >= 0) return false;
    const qsizetype underscore = word.lastIndexOf(QLatin1Char('_'));
    if (underscore <= dot + 1 || underscore == word.size() - 1) return false;
    return std::all_of(word.begin(), word.end(), [](QChar c) { return isWordChar(c) || c == QLatin1Char('.'); });
}

// A line told apart from another only by its values: each text between quotes emptied and each
// number made one mark, so that Caption = "7" and Caption = "8", or two points, are alike.
QString shapeOf(const QString& line) {
    QString shape;
    shape.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            for (++i; i < line.size() && line[i] != QLatin1Char('"'); ++i)
                if (line[i] == QLatin1Char('\\')) ++i;
            shape += QLatin1String("\"\"");
        } else if (c.isDigit() && (i == 0 || !isWordChar(line[i - 1]))) {
            while (i + 1 < line.size() && (isWordChar(line[i + 1]) || line[i + 1] == QLatin1Char('.'))) ++i;
            shape += QLatin1Char('#');
        } else {
            shape += c;
        }
    }
    return shape;
}

std::size_t mixed(std::size_t hash, std::size_t more) { return hash * 1000003u ^ more; }

} // namespace

LineKind kindOf(const QString& line) {
    if (line.startsWith(QLatin1String("end of "))) return LineKind::Event;
    if (line.startsWith(QLatin1String("messageBox(")) || line.startsWith(QLatin1String("inputDialog(")))
        return LineKind::Box;
    const QStringView word = firstWord(line);
    const qsizetype assigned = line.indexOf(QLatin1String(" = "));
    if (assigned > 0 && assigned == word.size() &&
        std::all_of(word.begin(), word.end(), [](QChar c) { return isWordChar(c) || c == QLatin1Char('.'); }))
        return LineKind::Assignment;
    if (const qsizetype call = line.indexOf(QLatin1Char('(')); call > 0 && call < word.size() + 1) {
        const QStringView callee = line.left(call);
        const QStringView method = callee.mid(callee.lastIndexOf(QLatin1Char('.')) + 1);
        static const std::array drawing{QStringLiteral("PSet"),  QStringLiteral("Line"), QStringLiteral("Circle"),
                                        QStringLiteral("Print"), QStringLiteral("Cls"),  QStringLiteral("Refresh")};
        return std::find(drawing.begin(), drawing.end(), method) != drawing.end() ? LineKind::Drawing : LineKind::Other;
    }
    if (namesAHandler(word)) return LineKind::Event;
    static const std::array formEnds{QStringLiteral(" loaded"), QStringLiteral(" shown"),
                                     QStringLiteral(" shown modally"), QStringLiteral(" unloaded"),
                                     QStringLiteral(" closed from its close box")};
    for (const QString& end : formEnds)
        if (line.endsWith(end)) return LineKind::Form;
    if (line.contains(QLatin1String(" stays loaded: ")) || line.startsWith(QLatin1String("the program ends")) ||
        line.startsWith(QLatin1String("endProgram:")))
        return LineKind::Form;
    return LineKind::Other;
}

QString handlerNamed(const QString& line) {
    if (line.startsWith(QLatin1String("end of "))) {
        const QStringView named = QStringView(line).mid(7);
        return namesAHandler(named) ? named.toString() : QString();
    }
    const QStringView word = firstWord(line);
    return namesAHandler(word) && kindOf(line) == LineKind::Event ? word.toString() : QString();
}

struct TraceModel::Row {
    QString text; // without its indentation
    QString handler;
    Row* fold = nullptr; // the fold it is in
    // A fold's lines: its repeats, each with the lines under it.
    std::unique_ptr<std::deque<std::unique_ptr<Row>>> repeats;
    qsizetype lines = 1; // the lines it stands for: one, or all of a fold's kept
    qint64 letGo = 0;    // a fold's lines let go from its front
    int count = 0;       // a fold's repeats
    int period = 1;      // the lines that repeat in turn in a fold, each with the lines under it
    quint8 depth = 0;
    LineKind kind = LineKind::Other;
    bool open = false;
};

struct TraceModel::Sibling {
    qint64 head; // where it is in top_, counting those gone from its front
    std::size_t hash;
};

// A line and the lines under it, while more of them may come.
struct TraceModel::Unit {
    qint64 head; // where its line is in top_, counting those gone from its front
    int depth;
    std::size_t hash; // of its shape and its lines' so far
    QString handler;
    bool event;
    // The last few lines under it whose own lines have ended, latest last: a repeat of the last folds
    // into it, and a repeat of the last few in turn into a fold of them.
    std::vector<Sibling> ended{};
    // A fold of a few lines in turn, the last line under it so far, what each of its lines is, and
    // where the lines that have repeated them since begin.
    qint64 group = -1;
    std::vector<std::size_t> turn{};
    std::vector<qint64> repeating{};
};

TraceModel::TraceModel(qsizetype keptLines, QObject* parent) : QAbstractListModel(parent), bound_(keptLines) {
    open_.push_back({-1, -1, 0, {}, false});
}

TraceModel::~TraceModel() = default;

int TraceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(visible_.size()) + markRows();
}

const TraceModel::Row* TraceModel::shownAt(int row) const {
    const qsizetype at = row - markRows();
    return at >= 0 && at < static_cast<qsizetype>(visible_.size()) ? visible_[static_cast<std::size_t>(at)] : nullptr;
}

QVariant TraceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Row* row = shownAt(index.row());
    if (row == nullptr) {
        const QString mark =
            tr("(%L1 earlier lines let go: the last %L2 are kept)").arg(letGo_).arg(static_cast<qint64>(bound_));
        switch (role) {
        case Qt::DisplayRole:
            return QStringLiteral("  ") + mark;
        case LineRole:
            return mark;
        case KindRole:
            return static_cast<int>(LineKind::Other);
        case FoldRole:
            return 0;
        default:
            return {};
        }
    }
    switch (role) {
    case Qt::DisplayRole: {
        int nesting = 0;
        for (const Row* in = row->fold; in; in = in->fold) ++nesting;
        const QString gutter = !row->repeats ? QStringLiteral("  ")
                               : row->open   ? QStringLiteral("\u25BE ")
                                             : QStringLiteral("\u25B8 ");
        QString shown = gutter + QString(2 * (row->depth + nesting), QLatin1Char(' ')) + row->text;
        if (row->repeats) {
            shown += tr("   \u00D7 %L1").arg(row->count);
            if (row->letGo > 0) shown += tr(" (the oldest let go)");
        }
        return shown;
    }
    case Qt::ToolTipRole:
        // The whole line, which the panel may show cut.
        return row->repeats
                   ? tr("%1\n%L2 repeats, each with the same lines under it; Right opens them, Left closes them")
                         .arg(row->text)
                         .arg(row->count)
                   : row->text;
    case LineRole:
        return QString(2 * row->depth, QLatin1Char(' ')) + row->text;
    case KindRole:
        return static_cast<int>(row->kind);
    case HandlerRole:
        return row->handler;
    case FoldRole:
        return row->repeats ? row->count : 0;
    case OpenRole:
        return row->open;
    default:
        return {};
    }
}

void TraceModel::append(const QStringList& lines) {
    for (const QString& line : lines) add(line);
    trim();
    publish();
}

void TraceModel::add(const QString& line) {
    qsizetype spaces = 0;
    while (spaces < line.size() && line[spaces] == QLatin1Char(' ')) ++spaces;
    const int depth = static_cast<int>(std::min<qsizetype>(spaces / 2, 255));
    QString text = line.mid(spaces);
    const LineKind kind = kindOf(text);
    const std::size_t shape = mixed(qHash(shapeOf(text)), static_cast<std::size_t>(depth));
    // The end of a handler in which others ran is the last of its lines.
    const bool ends = text.startsWith(QLatin1String("end of "));
    if (ends)
        while (open_.back().depth > depth) closeUnit();
    const bool endsOpen =
        ends && open_.back().depth == depth && open_.back().event && open_.back().handler == handlerNamed(text);
    if (!endsOpen)
        while (open_.back().depth >= depth) closeUnit();
    Unit& within = open_.back();
    auto row = std::make_unique<Row>();
    row->text = std::move(text);
    row->handler = kind == LineKind::Event ? handlerNamed(row->text) : within.handler;
    row->depth = static_cast<quint8>(depth);
    row->kind = kind;
    unpublished_.push_back(row.get());
    top_.push_back(std::move(row));
    ++stored_;
    if (endsOpen) {
        within.hash = mixed(within.hash, shape);
        closeUnit();
        return;
    }
    open_.push_back(
        {dropped_ + static_cast<qint64>(top_.size()) - 1, depth, shape, top_.back()->handler, kind == LineKind::Event});
}

void TraceModel::closeUnit() {
    const Unit unit = open_.back();
    open_.pop_back();
    Unit& within = open_.back();
    std::vector<Sibling>& ended = within.ended;
    const auto kept = [this](qint64 head) { return head >= dropped_; };
    if (!kept(unit.head)) {
        // Its first lines are gone: it repeats nothing that can be shown.
        ended.clear();
        within.group = -1;
        within.hash = mixed(within.hash, unit.hash);
        return;
    }
    // The same as the line before it: one more repeat of that.
    if (!ended.empty() && kept(ended.back().head) && ended.back().hash == unit.hash) {
        Row* before = rowAt(ended.back().head);
        fold(ended.back().head, unit.head, rowAt(unit.head)->text, !(before->repeats && before->period == 1));
        return;
    }
    // The next of a few lines that repeat in turn: once all have come, one more repeat of them.
    if (within.group >= 0 && kept(within.group)) {
        if (unit.hash == within.turn[within.repeating.size()]) {
            within.repeating.push_back(unit.head);
            ended.push_back({unit.head, unit.hash});
            if (within.repeating.size() == within.turn.size()) {
                fold(within.group, within.repeating.front(), turnText(within.repeating), false);
                within.repeating.clear();
                ended.assign(1, {within.group, turnHash(within.turn)});
            }
            return;
        }
    }
    within.group = -1;
    within.repeating.clear();
    within.hash = mixed(within.hash, unit.hash);
    ended.push_back({unit.head, unit.hash});
    // The last few lines the same as the few before them: a fold of the two turns.
    const std::size_t count = ended.size();
    for (std::size_t period = 2; period <= maxPeriod && 2 * period <= count; ++period) {
        const auto turn = ended.end() - static_cast<std::ptrdiff_t>(period);
        const auto before = turn - static_cast<std::ptrdiff_t>(period);
        if (!kept(before->head) ||
            !std::equal(turn, ended.end(), before, [](const Sibling& a, const Sibling& b) { return a.hash == b.hash; }))
            continue;
        std::vector<qint64> heads;
        within.turn.clear();
        for (auto sibling = turn; sibling != ended.end(); ++sibling) {
            heads.push_back(sibling->head);
            within.turn.push_back(sibling->hash);
        }
        within.group = before->head;
        fold(before->head, turn->head, turnText(heads), true, static_cast<int>(period));
        ended.assign(1, {within.group, turnHash(within.turn)});
        return;
    }
    if (count > 2 * maxPeriod) ended.erase(ended.begin());
}

TraceModel::Row* TraceModel::rowAt(qint64 position) const {
    return top_[static_cast<std::size_t>(position - dropped_)].get();
}

QString TraceModel::turnText(const std::vector<qint64>& heads) const {
    QStringList texts;
    for (const qint64 head : heads) texts.append(rowAt(head)->text);
    return texts.join(QStringLiteral("  \u00B7  "));
}

std::size_t TraceModel::turnHash(const std::vector<std::size_t>& turn) {
    std::size_t hash = turn.size();
    for (const std::size_t one : turn) hash = mixed(hash, one);
    return hash;
}

void TraceModel::fold(qint64 previous, qint64 first, const QString& text, bool begins, int period) {
    const auto at = [this](qint64 position) { return static_cast<std::size_t>(position - dropped_); };
    Row* earlier = rowAt(previous);
    const Row* head = rowAt(first);
    const auto moveInto = [this](Row* fold, std::size_t from) {
        for (std::size_t i = from; i < top_.size(); ++i) {
            top_[i]->fold = fold;
            fold->lines += top_[i]->lines;
            fold->repeats->push_back(std::move(top_[i]));
        }
        top_.erase(top_.begin() + static_cast<std::ptrdiff_t>(from), top_.end());
    };
    if (!begins) {
        // One more repeat for a fold: its lines go into it, and show there only when it is open.
        const qsizetype shownAt = visibleIndexOf(head);
        const qsizetype shownEnd = static_cast<qsizetype>(visible_.size() + unpublished_.size());
        if (!earlier->open) truncateVisible(shownAt);
        moveInto(earlier, at(first));
        ++earlier->count;
        earlier->text = text;
        if (earlier->open) changed(shownAt, shownEnd); // indented one more, inside the fold
        const qsizetype foldAt = visibleIndexOf(earlier);
        changed(foldAt, foldAt + 1);
        // The fold's oldest repeats go first once it holds its share.
        if (earlier->lines > bound_ / foldShare) {
            publish();
            std::vector<Row*> shown;
            while (earlier->repeats->size() > 1 && earlier->lines > bound_ / (foldShare + 1)) {
                Row* oldest = earlier->repeats->front().get();
                if (earlier->open) {
                    shown.push_back(oldest);
                    if (oldest->repeats && oldest->open) flatten(*oldest, shown);
                }
                earlier->lines -= oldest->lines;
                earlier->letGo += oldest->lines;
                stored_ -= oldest->lines;
                earlier->repeats->pop_front();
            }
            if (!shown.empty()) {
                const int from = static_cast<int>(foldAt) + 1 + markRows();
                beginRemoveRows({}, from, from + static_cast<int>(shown.size()) - 1);
                visible_.erase(visible_.begin() + foldAt + 1,
                               visible_.begin() + foldAt + 1 + static_cast<qsizetype>(shown.size()));
                endRemoveRows();
            }
            changed(foldAt, foldAt + 1);
        }
        return;
    }
    // A line and its first repeat become a fold, shown closed.
    truncateVisible(visibleIndexOf(earlier));
    auto made = std::make_unique<Row>();
    made->text = text;
    made->period = period;
    made->handler = earlier->handler;
    made->depth = earlier->depth;
    made->kind = earlier->kind;
    made->count = 2;
    made->lines = 0;
    made->repeats = std::make_unique<std::deque<std::unique_ptr<Row>>>();
    moveInto(made.get(), at(previous));
    unpublished_.push_back(made.get());
    top_.push_back(std::move(made));
}

void TraceModel::finish() {
    while (open_.size() > 1) closeUnit();
    publish();
}

void TraceModel::trim() {
    if (stored_ <= bound_) return;
    publish();
    // Well below the bound, so that this is seldom done.
    const qsizetype target = bound_ - bound_ / 10;
    std::size_t rows = 0;
    std::size_t shownRows = 0;
    qsizetype lines = 0;
    while (rows + 1 < top_.size() && stored_ - lines > target) {
        const Row& oldest = *top_[rows++];
        lines += oldest.lines;
        ++shownRows;
        if (oldest.repeats && oldest.open) {
            std::vector<Row*> inside;
            flatten(oldest, inside);
            shownRows += inside.size();
        }
    }
    if (rows == 0) return;
    const bool marked = letGo_ > 0;
    beginRemoveRows({}, markRows(), markRows() + static_cast<int>(shownRows) - 1);
    visible_.erase(visible_.begin(), visible_.begin() + static_cast<std::ptrdiff_t>(shownRows));
    top_.erase(top_.begin(), top_.begin() + static_cast<std::ptrdiff_t>(rows));
    dropped_ += static_cast<qint64>(rows);
    stored_ -= lines;
    endRemoveRows();
    if (marked) {
        letGo_ += lines;
        emit dataChanged(index(0), index(0));
        return;
    }
    // The mark comes as a row of its own.
    beginInsertRows({}, 0, 0);
    letGo_ += lines;
    endInsertRows();
}

qsizetype TraceModel::visibleIndexOf(const Row* row) const {
    for (auto it = unpublished_.rbegin(); it != unpublished_.rend(); ++it)
        if (*it == row) return static_cast<qsizetype>(visible_.size()) + (unpublished_.rend() - it) - 1;
    for (auto it = visible_.rbegin(); it != visible_.rend(); ++it)
        if (*it == row) return (visible_.rend() - it) - 1;
    return -1;
}

void TraceModel::truncateVisible(qsizetype at) {
    if (at < 0) return;
    const auto published = static_cast<qsizetype>(visible_.size());
    if (at >= published) {
        unpublished_.resize(static_cast<std::size_t>(at - published));
        return;
    }
    unpublished_.clear();
    beginRemoveRows({}, static_cast<int>(at) + markRows(), static_cast<int>(published - 1) + markRows());
    visible_.erase(visible_.begin() + at, visible_.end());
    endRemoveRows();
}

void TraceModel::publish() {
    if (unpublished_.empty()) return;
    const int from = static_cast<int>(visible_.size()) + markRows();
    beginInsertRows({}, from, from + static_cast<int>(unpublished_.size()) - 1);
    visible_.insert(visible_.end(), unpublished_.begin(), unpublished_.end());
    unpublished_.clear();
    endInsertRows();
}

void TraceModel::changed(qsizetype from, qsizetype to) {
    to = std::min(to, static_cast<qsizetype>(visible_.size()));
    if (from < 0 || from >= to) return;
    emit dataChanged(index(static_cast<int>(from) + markRows()), index(static_cast<int>(to - 1) + markRows()));
}

void TraceModel::flatten(const Row& fold, std::vector<Row*>& into) {
    for (const auto& row : *fold.repeats) {
        into.push_back(row.get());
        if (row->repeats && row->open) flatten(*row, into);
    }
}

void TraceModel::setOpen(int row, bool open) {
    publish();
    const qsizetype at = row - markRows();
    if (at < 0 || at >= static_cast<qsizetype>(visible_.size())) return;
    Row* fold = visible_[static_cast<std::size_t>(at)];
    if (!fold->repeats || fold->open == open) return;
    std::vector<Row*> inside;
    if (open) {
        fold->open = true;
        flatten(*fold, inside);
        beginInsertRows({}, row + 1, row + static_cast<int>(inside.size()));
        visible_.insert(visible_.begin() + at + 1, inside.begin(), inside.end());
        endInsertRows();
    } else {
        flatten(*fold, inside);
        beginRemoveRows({}, row + 1, row + static_cast<int>(inside.size()));
        visible_.erase(visible_.begin() + at + 1, visible_.begin() + at + 1 + static_cast<qsizetype>(inside.size()));
        fold->open = false;
        endRemoveRows();
    }
    emit dataChanged(index(row), index(row));
}

QString TraceModel::runningHandler() const {
    for (auto unit = open_.rbegin(); unit != open_.rend(); ++unit)
        if (unit->event) return unit->handler;
    return {};
}

void TraceModel::clear() {
    beginResetModel();
    visible_.clear();
    unpublished_.clear();
    top_.clear();
    open_.resize(1);
    open_.front() = {-1, -1, 0, {}, false};
    dropped_ = 0;
    stored_ = 0;
    letGo_ = 0;
    endResetModel();
}

void TraceModel::write(QTextStream& out) const {
    if (letGo_ > 0) out << tr("(%L1 earlier lines let go)").arg(letGo_) << '\n';
    const auto writeRow = [&out](const Row& row, const auto& self) -> void {
        if (!row.repeats) {
            out << QString(2 * row.depth, QLatin1Char(' ')) << row.text << '\n';
            return;
        }
        if (row.letGo > 0)
            out << QString(2 * row.depth, QLatin1Char(' ')) << tr("(%L1 lines of these repeats let go)").arg(row.letGo)
                << '\n';
        for (const auto& inside : *row.repeats) self(*inside, self);
    };
    for (const auto& row : top_) writeRow(*row, writeRow);
}

} // namespace gallery
