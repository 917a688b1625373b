#pragma once

#include <QAbstractListModel>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class QTextStream;

namespace gallery {

// What a trace line tells of, for the filter.
enum class LineKind : quint8 {
    Event,      // a handler run, or its end
    Assignment, // a property set
    Box,        // a message or input box and its answer
    Form,       // a form loaded, shown, closed or unloaded, and the program's end
    Drawing,    // drawing and printing on a form or a picture box
    Other,      // any other run-time call, and the gallery's own notes
};
inline constexpr int lineKinds = 6;

LineKind kindOf(const QString& line);
// The handler that an event line, or the end of one, names: Form1.cmdStart_Click; empty for any
// other line.
QString handlerNamed(const QString& line);

// The lines of one traced run, as its reader sees them: each line indented by how deeply the
// handlers run inside each other, and a run of repeats folded into one line that counts them and
// can be opened. A repeat is a line with the lines under it (a handler with what it did) that
// does what the one before it did, told apart only by its values: a timer's tick, a point drawn
// again. At most a bounded number of lines is kept; the oldest go first, and a line at the top
// says how many went.
class TraceModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        KindRole = Qt::UserRole, // int of LineKind
        HandlerRole,             // the handler whose code wrote the line, or empty
        FoldRole,                // the number of repeats a folded line stands for; 0 for one line
        OpenRole,                // whether a folded line is open
        LineRole,                // the line as it came, indented
    };

    explicit TraceModel(qsizetype keptLines, QObject* parent = nullptr);
    ~TraceModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Adds lines as they came, each indented two spaces for each handler it runs inside.
    void append(const QStringList& lines);
    // The last line, its repeats still open, is one line again: nothing more comes after it.
    void finish();
    void clear();
    // Opens or closes a folded line.
    void setOpen(int row, bool open);
    // The handler that ran last: the innermost whose lines have not ended.
    QString runningHandler() const;
    // Every line kept, repeats unfolded, as the trace wrote them.
    void write(QTextStream& out) const;
    // Lines kept, and let go.
    qsizetype keptLines() const { return stored_; }
    qint64 linesLetGo() const { return letGo_; }

private:
    struct Row;
    struct Sibling;
    struct Unit;
    void add(const QString& line);
    void closeUnit();
    // Folds the lines from first to the end into the fold at previous, or, when a fold begins, those
    // from previous on into a new one.
    void fold(qint64 previous, qint64 first, const QString& text, bool begins, int period = 1);
    Row* rowAt(qint64 position) const;
    QString turnText(const std::vector<qint64>& heads) const;
    static std::size_t turnHash(const std::vector<std::size_t>& turn);
    void trim();
    qsizetype visibleIndexOf(const Row* row) const;
    void truncateVisible(qsizetype at);
    void publish();
    void changed(qsizetype from, qsizetype to);
    static void flatten(const Row& row, std::vector<Row*>& into);
    const Row* shownAt(int row) const;
    int markRows() const { return letGo_ > 0 ? 1 : 0; }

    qsizetype bound_;
    std::deque<std::unique_ptr<Row>> top_; // the lines and folds outside any fold
    qint64 dropped_ = 0;                   // rows gone from the front of top_, for the positions of the rest
    std::vector<Unit> open_;               // the lines whose lines under them may still come, outermost first
    std::deque<Row*> visible_;             // the rows shown, in order
    std::vector<Row*> unpublished_;        // rows to be shown after visible_, not yet told to the views
    qsizetype stored_ = 0;
    qint64 letGo_ = 0;
};

} // namespace gallery
