// A control kind of the tests' own, built the way every kind of the runtime is. LAYOUT_FIELD names
// the layout's caption field and ORPHAN_FIELD adds a field that no property takes: spelt right it
// builds; a misspelt field, or a field without its property, must not.

#include "state.h"

#include <QWidget>

#include <string>

#ifndef LAYOUT_FIELD
#define LAYOUT_FIELD Caption
#endif

namespace {

using namespace forms;
using namespace forms::detail;

class Tag : public Control {
public:
    struct Layout {
        std::string Name{};
        std::string LAYOUT_FIELD{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
#ifdef ORPHAN_FIELD
        Color BackColor = DefaultBackColor;
#endif
        bool Visible = true;
    };
    Tag(Container& parent, const Layout& layout);

    Property<std::string> Caption;
};

class TagState : public ViewedBy<QWidget> {
public:
    using ViewedBy::ViewedBy;
    QWidget* makeWidget(QWidget* parent) override { return new QWidget(parent); }
};

Tag::Tag(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<Tag, TagState>(layout, parent)), Caption(stateOf(*this), CaptionProperty) {}

} // namespace

// Keeps the kind's constructor in the object, so that it is compiled whatever the optimiser does.
forms::Control* makeTag(forms::Container& parent) { return new Tag(parent, Tag::Layout{}); }
