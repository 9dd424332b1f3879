// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// A seeded random user on the real main window: clicks, typing (refused characters included),
// pastes of arbitrary text, arrow keys and buttons (held, too), focus moves, tab clicks and the
// About box, all as Qt input events; and the other ways people drive a desktop program: an
// assistive technology's "Press" on tabs and buttons and its text writes into the spin edits, an
// input method's commits and preedits, and the mouse wheel over the tab strip and the grid; and on the pages
// "Any Prefix" and "Planner", tab clicks and presses and text into their entries; on the page "Practice",
// codes, answers and its buttons; in the Planner's plan editor, splits, joins, undo and redo, an
// in-place name edit and a new root on random rows. After every action the
// window is checked against what it must always show. A failure prints its seed and the shortest list of actions that
// still fails on a fresh window. Once the plan editor is built, its tree must show the rows of the
// core's plan after every action, whatever the action was.
//
// Environment (for longer runs; see the README):
//   VERADINE_MONKEY_ACTIONS  total number of actions (default 20000), in sessions of 2000
//   VERADINE_MONKEY_SEED     seed of the first session (default 1); the sessions use seed, seed + 1, ...
//   VERADINE_MONKEY_VERBOSE  1: print every action as it runs

#include "about_box.h"
#include "plan_document.h"
#include "plan_editor.h"
#include "plan_model.h"
#include "plan_rows.h"
#include "plan_tree_model.h"
#include "planner_page.h"
#include "planner_tab.h"
#include "practice_page.h"
#include "prefix_page.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTabBar>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define MONKEY_DEATH_CALLBACK 1
#endif

using namespace fixture;

namespace {

constexpr int SessionLength = 2000;
constexpr int DefaultActions = 20000;
constexpr int MaxHandlerDepth = 12; // the deepest cascade the window can set off is about 7
constexpr int MaxGridRows = 257;

// ---------------------------------------------------------------------------------------------
// Actions

struct KeyStroke
{
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text;
    bool inputMethod = false; // text committed by an input method, which no key filter sees
};

enum class Kind {
    ClickSpin, // click into a visible spin edit's text at some x
    ClickArrow, // click its up or down arrow button
    HoldArrow, // press an arrow button, hold it for a number of repeats (none to three), release
    TabKey, // Tab or Shift+Tab, one to three times
    Keys, // key strokes to whatever has the focus
    Paste, // paste a text into a spin edit: clipboard + Ctrl+V, or insert over a full selection
    ClickTab, // click a tab of the notebook
    ClickOther, // click a read-only edit, the grid or a panel
    About, // open the About box with its button and close it
    AccessiblePress, // an assistive technology's "Press" on a tab, an arrow button or About
    AccessibleWrite, // an assistive technology's text write into a visible spin edit
    InputMethod, // an input method's commit, preedit or both, to the focused control
    Wheel, // the mouse wheel over the tab strip or the grid
    LaterTab, // click, or press through assistive technology, the tab of "Any Prefix" or "Planner"
    LaterText, // on those pages: type or paste a text into one of their entries
    Practice, // on "Practice" (opened first): a code or an answer typed, or one of its buttons or choosers
    Editor, // in the Planner's plan editor (opened first): an operation on a row, undo, redo, a name, a root
};

struct Action
{
    Kind kind = Kind::Keys;
    quint32 pick = 0; // chooses the target among the controls visible when the action runs
    quint32 detail = 0; // position, wait, count or way of closing
    bool flag = false; // up or down, backwards, Ctrl+V or insert
    QString text; // pasted, written or committed text
    QString preedit; // an input method's uncommitted text
    std::vector<KeyStroke> keys;
};

QString visibleText(const QString &text)
{
    if (text.size() > 40)
        return QStringLiteral("<%1 characters starting \"%2\">").arg(text.size()).arg(visibleText(text.left(12)));
    QString shown;
    for (QChar ch : text) {
        if (ch == u'\n')
            shown += QStringLiteral("\\n");
        else if (ch == u'\t')
            shown += QStringLiteral("\\t");
        else if (ch == u'\r')
            shown += QStringLiteral("\\r");
        else if (ch.unicode() < 32)
            shown += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QChar(u'0'));
        else if (ch == u'"' || ch == u'\\')
            shown += QString(u'\\') + ch;
        else
            shown += ch;
    }
    return shown;
}

QString strokeName(const KeyStroke &stroke)
{
    QString name;
    if (stroke.modifiers & Qt::ControlModifier)
        name += QStringLiteral("Ctrl+");
    if (stroke.modifiers & Qt::ShiftModifier)
        name += QStringLiteral("Shift+");
    if (stroke.inputMethod)
        return QStringLiteral("input method \"%1\"").arg(visibleText(stroke.text));
    if (stroke.key == Qt::Key_unknown || (!stroke.text.isEmpty() && !(stroke.modifiers & Qt::ControlModifier)))
        return name + u'"' + visibleText(stroke.text) + u'"';
    return name + QKeySequence(stroke.key).toString();
}

// Texts worth pasting: empty, huge, hexadecimal, the ends of the 32-bit range and past them,
// blanks, signs, decimals, non-Latin digits, emoji, newlines.
const QStringList &pasteTexts()
{
    static const QStringList texts = {
        QString(),
        QStringLiteral("0"),
        QStringLiteral("1"),
        QStringLiteral("7"),
        QStringLiteral("22"),
        QStringLiteral("127"),
        QStringLiteral("128"),
        QStringLiteral("192"),
        QStringLiteral("224"),
        QStringLiteral("240"),
        QStringLiteral("255"),
        QStringLiteral("256"),
        QStringLiteral("300"),
        QStringLiteral("-1"),
        QStringLiteral("-7"),
        QStringLiteral("-100"),
        QStringLiteral("$FF"),
        QStringLiteral("$FFFFFFFF"),
        QStringLiteral("$80000000"),
        QStringLiteral("$100000000"),
        QStringLiteral("0x7FFFFFFF"),
        QStringLiteral("x1f"),
        QStringLiteral("X"),
        QStringLiteral("0x"),
        QStringLiteral("-2147483648"),
        QStringLiteral("2147483647"),
        QStringLiteral("2147483648"),
        QStringLiteral("-2147483649"),
        QStringLiteral("99999999999"),
        QStringLiteral("31"),
        QStringLiteral("33"),
        QStringLiteral("63"),
        QStringLiteral("64"),
        QStringLiteral("-28"),
        QStringLiteral("-60"),
        QStringLiteral(" 12"),
        QStringLiteral("12 "),
        QStringLiteral("1.5"),
        QStringLiteral("+"),
        QStringLiteral("-"),
        QStringLiteral("+5"),
        QStringLiteral("--5"),
        QStringLiteral("abc"),
        QStringLiteral("1\n2"),
        QStringLiteral("\n"),
        QStringLiteral("3\t"),
        QStringLiteral("\r\n4"),
        QStringLiteral("é"),
        QStringLiteral("١٢٣"),
        QStringLiteral("１２"),
        QStringLiteral("😀"),
        QString(QChar(0)),
        QStringLiteral("\u200b5"),
        QStringLiteral("$"),
        QStringLiteral("0x-1"),
    };
    return texts;
}

struct Generator
{
    Generator(quint32 seed, bool withOtherChannels)
        : otherChannels(withOtherChannels)
        , random(seed)
        , channels(seed ^ 0x5eed5eedu)
        , later(seed ^ 0x1a7e9a9eu)
        , practice(seed ^ 0x9a7c71ceu)
        , editor(seed ^ 0xed170e5au)
    {
    }

    quint32 below(quint32 n) { return random.bounded(n); }
    bool chance(quint32 inN) { return random.bounded(inN) == 0; }

    QString randomText()
    {
        static const QString pool = QStringLiteral("0123456789012345678901234567890+-. $xXabfF\n\té٣😀");
        QString text;
        const quint32 length = below(9);
        for (quint32 i = 0; i < length; ++i) {
            const qsizetype at = below(static_cast<quint32>(pool.size()));
            text += pool[at];
            if (pool[at].isHighSurrogate() && at + 1 < pool.size())
                text += pool[at + 1];
        }
        return text;
    }

    QString pasteText()
    {
        // Longer than a line edit takes (32767); a spin edit takes it whole. Rare: while a page's
        // line edit shows it, it slows every repaint of that edit.
        if (chance(600))
            return QString(33000, u'9');
        switch (below(20)) {
        case 0:
        case 2:
        case 3:
        case 4:
            return randomText();
        case 5:
            return QString::number(static_cast<qint32>(random.generate()));
        default:
            return pasteTexts()[below(static_cast<quint32>(pasteTexts().size()))];
        }
    }

    KeyStroke keyStroke()
    {
        static const char printable[] = "0123456789012345678901234567890+-.$xa ";
        const quint32 roll = below(100);
        if (roll < 45) {
            const char ch = printable[below(sizeof printable - 1)];
            return {Qt::Key_unknown, Qt::NoModifier, QString(QChar(ch))};
        }
        if (roll < 47) {
            KeyStroke committed{Qt::Key_unknown, Qt::NoModifier, randomText(), true};
            return committed;
        }
        if (roll < 50) {
            static const QStringList unicode = {QStringLiteral("é"), QStringLiteral("٣"), QStringLiteral("😀"),
                                                QStringLiteral("２")};
            return {Qt::Key_unknown, Qt::NoModifier, unicode[below(static_cast<quint32>(unicode.size()))]};
        }
        struct Named
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        };
        static const Named named[] = {
            {Qt::Key_Up, Qt::NoModifier},
            {Qt::Key_Up, Qt::NoModifier},
            {Qt::Key_Down, Qt::NoModifier},
            {Qt::Key_Down, Qt::NoModifier},
            {Qt::Key_Backspace, Qt::NoModifier},
            {Qt::Key_Backspace, Qt::NoModifier},
            {Qt::Key_Delete, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier},
            {Qt::Key_End, Qt::NoModifier},
            {Qt::Key_Left, Qt::NoModifier},
            {Qt::Key_Right, Qt::NoModifier},
            {Qt::Key_Left, Qt::ShiftModifier},
            {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_Enter, Qt::NoModifier},
            {Qt::Key_Escape, Qt::NoModifier},
            {Qt::Key_PageDown, Qt::NoModifier},
            {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
            {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_C, Qt::ControlModifier},
            {Qt::Key_V, Qt::ControlModifier},
            {Qt::Key_Tab, Qt::ControlModifier},
            {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier},
            {Qt::Key_Up, Qt::ControlModifier},
        };
        const Named &pickNamed = named[below(sizeof named / sizeof named[0])];
        return {pickNamed.key, pickNamed.modifiers, QString()};
    }

    Action action()
    {
        // About one action in twelve is on the later pages "Any Prefix" and "Planner"; those come from
        // a generator of their own and are put between the others, whose order a seed keeps.
        if (otherChannels && later.bounded(12) == 0)
            return laterPageAction();
        // About one in fifteen of the rest is on the page "Practice", from a generator of its own too.
        if (otherChannels && practice.bounded(15) == 0)
            return practicePageAction();
        // About one in fourteen of the rest is in the plan editor, from a generator of its own too.
        if (otherChannels && editor.bounded(14) == 0)
            return editorAction();
        Action a;
        a.pick = random.generate();
        a.detail = random.generate();
        a.flag = chance(2);
        // About one action in eleven drives the window through the other channels; those come from
        // a generator of their own, so the other actions keep the order a seed has always given.
        if (otherChannels && channels.bounded(11) == 0)
            return otherChannelAction();
        const quint32 roll = below(1000);
        if (roll < 130) {
            a.kind = Kind::ClickSpin;
        } else if (roll < 260) {
            a.kind = Kind::ClickArrow;
        } else if (roll < 266) {
            a.kind = Kind::HoldArrow;
            // Mostly a short press; one in forty is held for the repeats of 420 to 679 ms (first
            // after 400 ms, then every 100 ms).
            a.detail = chance(40) ? 420 + below(260) : below(10);
        } else if (roll < 360) {
            a.kind = Kind::TabKey;
            a.detail = 1 + below(3);
        } else if (roll < 660) {
            a.kind = Kind::Keys;
            const quint32 count = 1 + below(6);
            for (quint32 i = 0; i < count; ++i)
                a.keys.push_back(keyStroke());
        } else if (roll < 800) {
            a.kind = Kind::Paste;
            a.text = pasteText();
        } else if (roll < 880) {
            a.kind = Kind::ClickTab;
        } else if (roll < 995) {
            a.kind = Kind::ClickOther;
        } else {
            a.kind = Kind::About;
            a.detail = below(3);
        }
        return a;
    }

    Action otherChannelAction()
    {
        std::swap(random, channels); // the helpers draw from the channels' generator meanwhile
        Action a;
        a.pick = random.generate();
        a.detail = random.generate();
        a.flag = chance(2);
        const quint32 roll = below(100);
        if (roll < 30) {
            a.kind = Kind::AccessiblePress;
            a.detail = below(40); // 0 to 29: a tab; 30 to 38: an arrow button; 39: About
        } else if (roll < 55) {
            a.kind = Kind::AccessibleWrite;
            a.text = pasteText();
        } else if (roll < 80) {
            a.kind = Kind::InputMethod;
            a.text = chance(3) ? pasteText() : randomText();
            a.preedit = randomText();
        } else {
            a.kind = Kind::Wheel;
        }
        std::swap(random, channels);
        return a;
    }

    Action laterPageAction()
    {
        static const QStringList texts = {
            QStringLiteral("10.20.0.0/22"),
            QStringLiteral("192.0.2.0/31"),
            QStringLiteral("2001:db8::/32"),
            QStringLiteral("10.0.0.0/8"),
            QStringLiteral("172.16.5.4"),
            QStringLiteral("::/0"),
            QStringLiteral("10.0.0.0/33"),
            QStringLiteral("1::2::3"),
            QStringLiteral("/"),
            QStringLiteral("32"),
            QStringLiteral("64"),
            QStringLiteral("5"),
            QStringLiteral("4294967296"),
            QStringLiteral("0"),
            QStringLiteral("ab"),
            QStringLiteral("255.255.0.0"),
            QStringLiteral("10.1.0.0 0.0.255.255"),
            QString(),
        };
        Action a;
        a.pick = later.generate();
        a.detail = later.generate();
        a.flag = later.bounded(2) == 0;
        if (later.bounded(3) == 0) {
            a.kind = Kind::LaterTab;
        } else {
            a.kind = Kind::LaterText;
            a.text = later.bounded(8) == 0 ? QString(300, u'9')
                                           : texts[later.bounded(static_cast<quint32>(texts.size()))];
        }
        return a;
    }

    Action practicePageAction()
    {
        static const QStringList texts = {
            QStringLiteral("C2-7KQ4"),
            QStringLiteral("l1-0000"),
            QStringLiteral("C3-ZZZZ"),
            QStringLiteral("C4-7KQ4"),
            QStringLiteral("C2-7KO4"),
            QStringLiteral("30"),
            QStringLiteral("61,380"),
            QStringLiteral("/27"),
            QStringLiteral("255.255.255.224"),
            QStringLiteral("10.0.0.0/24"),
            QStringLiteral("2001:db8::/48"),
            QStringLiteral("B"),
            QStringLiteral("2^11"),
            QStringLiteral("-1"),
            QString(),
        };
        Action a;
        a.kind = Kind::Practice;
        a.pick = practice.generate();
        a.detail = practice.generate();
        a.flag = practice.bounded(2) == 0;
        a.text = practice.bounded(10) == 0 ? QString(300, u'9')
                                           : texts[practice.bounded(static_cast<quint32>(texts.size()))];
        return a;
    }

    Action editorAction()
    {
        // Roots of both families: apart, nested in one another, the whole of a family, and wrong.
        static const QStringList roots = {
            QStringLiteral("10.0.0.0/16"),   QStringLiteral("10.0.0.0/8"),      QStringLiteral("192.168.0.0/24"),
            QStringLiteral("2001:db8::/32"), QStringLiteral("2001:db8:1::/48"), QStringLiteral("fd00::/64"),
            QStringLiteral("0.0.0.0/0"),     QStringLiteral("10.0.0.0/33"),     QStringLiteral("garbage"),
        };
        static const QStringList names = {
            QStringLiteral("staff"), QStringLiteral(" two  words "), QString(), QStringLiteral("é ٣ 😀"),
            QString(300, u'n'),
        };
        Action a;
        a.kind = Kind::Editor;
        a.pick = editor.generate();
        a.detail = editor.bounded(EditorOperations);
        a.flag = editor.bounded(2) == 0;
        a.text = a.detail == AddRootOperation ? roots[editor.bounded(static_cast<quint32>(roots.size()))]
                                              : names[editor.bounded(static_cast<quint32>(names.size()))];
        return a;
    }

    static constexpr quint32 EditorOperations = 7; // split in two, by nibble, join, undo, redo, name, root
    static constexpr quint32 AddRootOperation = 6;

    bool otherChannels = true;
    QRandomGenerator random;
    QRandomGenerator channels;
    QRandomGenerator later;
    QRandomGenerator practice;
    QRandomGenerator editor;
};

// The actions of one session; without the other channels, only mouse and keyboard actions.
std::vector<Action> session(quint32 seed, int length, bool otherChannels = true)
{
    Generator generator(seed, otherChannels);
    std::vector<Action> actions;
    actions.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        actions.push_back(generator.action());
    return actions;
}

// ---------------------------------------------------------------------------------------------
// What the window must always show, from independent arithmetic

QChar classOf(int firstOctet)
{
    if (firstOctet >= 0 && firstOctet <= 127)
        return u'A';
    if (firstOctet >= 128 && firstOctet <= 191)
        return u'B';
    if (firstOctet >= 192 && firstOctet <= 223)
        return u'C';
    if (firstOctet >= 224 && firstOctet <= 239)
        return u'D';
    return u'E';
}

int bitsAvailable(QChar networkClass)
{
    return networkClass == u'A' ? 22 : networkClass == u'B' ? 14 : 6;
}

QString withCommas(qint64 number)
{
    QString digits = QString::number(number);
    for (qsizetype p = digits.size() - 3; p > 0; p -= 3)
        digits.insert(p, u',');
    return digits;
}

QString octetBits(int octet)
{
    QString bits;
    for (int weight = 128; weight > 0; weight /= 2)
        bits += (octet & weight) ? u'1' : u'0';
    return bits;
}

QString dottedFromBits(const QString &text)
{
    QString digits = text;
    digits.remove(u' ');
    QStringList octets;
    for (int group = 0; group < 4; ++group) {
        int value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const qsizetype at = group * 8 + bit;
            value = value * 2 + (at < digits.size() && digits[at] == u'1' ? 1 : 0);
        }
        octets << QString::number(value).rightJustified(3, u'0');
    }
    return octets.join(u'.');
}

// The mask text for class bits available m and subnet bits v, whatever v is: positions 3 to m + 2
// (counted from the right, from 1) are "1" from m + 3 - v up; above them the class's ones.
QString expectedMask(int m, qint64 v)
{
    QString mask;
    for (int position = 32; position >= 1; --position) {
        QChar bit = u'0';
        if (position > m + 2)
            bit = u'1';
        else if (position >= 3)
            bit = position >= m + 3 - v ? u'1' : u'0';
        mask += bit;
        if (position % 8 == 1 && position > 1)
            mask += u' ';
    }
    return mask;
}

bool hasLineLayout(const QString &line, qsizetype length, const QString &symbols)
{
    if (line.size() != length)
        return false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const bool blankPlace = (i + 1) % 9 == 0;
        if (blankPlace != (line[i] == u' '))
            return false;
        if (!blankPlace && !symbols.contains(line[i]))
            return false;
    }
    return true;
}

// The values a bounding write can give: [min, max]; anything with equal bounds; only min or max
// when min exceeds max (below min gives min, everything else max).
bool inBoundedImage(const SpinEdit *spin)
{
    const int v = spin->value();
    const int lo = spin->minValue();
    const int hi = spin->maxValue();
    if (lo == hi)
        return true;
    if (lo < hi)
        return v >= lo && v <= hi;
    return v == lo || v == hi;
}

bool isOctetLine(const QList<int> &octets)
{
    return std::all_of(octets.begin(), octets.end(), [](int o) { return o >= 0 && o <= 255; });
}

QString expectedLine(const QList<int> &octets)
{
    QString line;
    for (int o : octets)
        line += octetBits(o) + u' ';
    return line;
}

std::optional<quint32> addressOf(const QString &dotted)
{
    const QStringList parts = dotted.split(u'.');
    if (dotted.size() != 15 || parts.size() != 4)
        return std::nullopt;
    quint32 address = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const int octet = part.toInt(&ok);
        if (!ok || part.size() != 3 || octet < 0 || octet > 255)
            return std::nullopt;
        address = (address << 8) | static_cast<quint32>(octet);
    }
    return address;
}

// What the page "Main" showed when the grid last changed: what a listing made then was made from.
// The listing stays on the grid while "Main" moves on, so it is checked against these.
struct ListingInputs
{
    quint32 network = 0; // the four octets as read, eight low bits each
    QString hostsPerSubnet;
    QString totalSubnets;
    int subnet = 0; // the choice as read
    int subnetBound = 0; // its MaxValue
};

// What happened during one action, seen on the window: focus moves, error boxes, changes of the grid.
struct ActionLog
{
    int maxDepth = 0; // the deepest nesting of handler runs
    QList<QPointer<SpinEdit>> lostFocus; // spin edits whose focus-loss correction ran
    QStringList errorBoxes;
    bool gridChanged = false;

    void clear() { *this = ActionLog(); }
};

class FocusWatcher : public QObject
{
public:
    FocusWatcher(ActionLog &log, const QList<SpinEdit *> &spins)
        : m_log(log)
    {
        for (SpinEdit *spin : spins) {
            spin->lineEdit()->installEventFilter(this);
            m_spinOf.insert(spin->lineEdit(), spin);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_log.lostFocus << m_spinOf.value(watched);
        }
        return false;
    }

private:
    ActionLog &m_log;
    QHash<QObject *, SpinEdit *> m_spinOf;
};

// A figure as the window shows it, without its ",": nothing for a text that is no number.
std::optional<qint64> figure(const QString &text)
{
    bool ok = false;
    const qint64 value = QString(text).remove(u',').toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// The listing of the chosen subnet, worked out from what "Main" showed when it was made: the block
// size from the hosts per subnet (plus the subnet and broadcast addresses), the subnet number and
// the total of subnets, the first address from the network address as entered.
QString checkGrid(const TSubnetForm &form, const ListingInputs &made)
{
    const StringGrid *grid = ui(form).SubnetStringGrid;
    if (grid->rowCount() < 1 || grid->rowCount() > MaxGridRows)
        return QStringLiteral("grid has %1 rows").arg(grid->rowCount());
    if (grid->colCount() != 4)
        return QStringLiteral("grid has %1 columns after a listing").arg(grid->colCount());
    const int rows = grid->rowCount();
    const bool filled = rows > 1 && !grid->cell(0, 1).isEmpty();
    if (!filled) {
        for (int row = 1; row < rows; ++row) {
            for (int col = 0; col < 4; ++col) {
                if (!grid->cell(col, row).isEmpty())
                    return QStringLiteral("grid row %1 is filled in a cleared listing").arg(row);
            }
        }
    }
    // The heading stands over a listing (the message over a cleared grid or an earlier listing):
    // a listing of no rows shows only the header row.
    if (!filled && ui(form).SubnetDetailsTopLabel->text() != TSubnetForm::DetailsHeading)
        return {};

    const std::optional<qint64> hosts = figure(made.hostsPerSubnet);
    const qint64 block = hosts ? *hosts + 2 : 0;
    const qint64 expectedRows = qMin<qint64>(block, MaxGridRows - 1) + 1;
    if (rows != expectedRows)
        return QStringLiteral("grid has %1 rows for blocks of %2 addresses").arg(rows).arg(block);

    const qint64 subnet = made.subnet;
    const std::optional<qint64> total = figure(made.totalSubnets);
    const qint64 last = total && *total <= std::numeric_limits<int>::max() ? *total : made.subnetBound;
    const bool reserved = subnet == 1 || subnet == last;
    quint32 address = made.network;
    address += static_cast<quint32>(static_cast<quint64>(subnet - 1) * static_cast<quint64>(block));

    for (int row = 1; row < rows; ++row, ++address) {
        const QString cells[4] = {grid->cell(0, row), grid->cell(1, row), grid->cell(2, row), grid->cell(3, row)};
        if (cells[0] != QString::number(row))
            return QStringLiteral("grid row %1 is numbered \"%2\"").arg(row).arg(cells[0]);
        if (addressOf(cells[1]) != address)
            return QStringLiteral("grid row %1 address \"%2\"").arg(row).arg(cells[1]);
        const QList<int> octets = {int(address >> 24), int((address >> 16) & 255), int((address >> 8) & 255),
                                   int(address & 255)};
        if (cells[2] != expectedLine(octets))
            return QStringLiteral("grid row %1: binary \"%2\" for %3").arg(row).arg(cells[2], cells[1]);
        // The last address of a block is its broadcast address, the first its subnet address.
        const int offset = row - 1;
        const QString role = reserved ? QStringLiteral("Reserved Subnet. DO NOT USE")
            : offset == block - 1     ? QStringLiteral("Broadcast Address")
            : offset == 0             ? QStringLiteral("Subnet Address")
                                      : QStringLiteral("Host");
        if (cells[3] != role)
            return QStringLiteral("grid row %1 role \"%2\", expected \"%3\"").arg(row).arg(cells[3], role);
    }
    return {};
}

// An IPv4 "a.b.c.d/n" text, worked out here: the network and broadcast addresses.
std::optional<std::pair<QString, QString>> ipv4NetworkAndBroadcast(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})/(\\d{1,2})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    quint32 address = 0;
    for (int i = 1; i <= 4; ++i) {
        const int octet = match.captured(i).toInt();
        if (octet > 255)
            return std::nullopt;
        address = (address << 8) | static_cast<quint32>(octet);
    }
    const int length = match.captured(5).toInt();
    if (length > 30)
        return std::nullopt;
    const quint32 hostMask = length == 0 ? 0xFFFFFFFFu : (1u << (32 - length)) - 1;
    const auto dotted = [](quint32 value) {
        return QStringLiteral("%1.%2.%3.%4")
            .arg(value >> 24)
            .arg((value >> 16) & 255)
            .arg((value >> 8) & 255)
            .arg(value & 255);
    };
    return std::make_pair(dotted(address & ~hostMask) + QStringLiteral("/%1").arg(length), dotted(address | hostMask));
}

// The pages "Any Prefix" and "Planner", once built: figures or a reason, never both, never stale.
QString checkLaterPages(const TSubnetForm &form)
{
    if (const PrefixPage *page = ui(form).AnyPrefix) {
        const QString text = page->entry()->text();
        const QString network = page->figure(QStringLiteral("PrefixNetworkEdit"))->text();
        const QString error = page->errorLabel()->text();
        if (!text.trimmed().isEmpty() && error.isEmpty() == network.isEmpty())
            return QStringLiteral("Any Prefix shows \"%1\" and error \"%2\" for \"%3\"")
                .arg(network, error, visibleText(text));
        if (const auto expected = ipv4NetworkAndBroadcast(text.trimmed())) {
            const QString broadcast = page->figure(QStringLiteral("PrefixBroadcastEdit"))->text();
            if (network != expected->first || broadcast != expected->second)
                return QStringLiteral("Any Prefix shows %1 and %2 for %3").arg(network, broadcast, text);
        }
    }
    if (const PracticePage *page = ui(form).Practice) {
        // The code shown is a code; the heading, the answer boxes and the score agree with the session.
        const auto *session = page->session();
        if (!veradine::practice::parseCode(page->codeView()->text().toStdString()))
            return QStringLiteral("Practice shows the code \"%1\"").arg(page->codeView()->text());
        if (!session || QString::fromStdString(codeText(session->code())) != page->codeView()->text())
            return QStringLiteral("Practice shows code %1 for another session").arg(page->codeView()->text());
        const veradine::practice::Score score = session->score();
        const QString scoreText = QStringLiteral("Right first time %1, after help %2, skipped %3")
                                      .arg(score.rightFirstTime)
                                      .arg(score.rightAfterHelp)
                                      .arg(score.skipped);
        if (page->scoreLabel()->text() != scoreText)
            return QStringLiteral("Practice shows \"%1\" for a score of \"%2\"")
                .arg(page->scoreLabel()->text(), scoreText);
        // The problem on show is the session's, or the one just skipped while the session has moved on.
        const QString heading = page->heading()->text();
        const int shown = heading.startsWith(QStringLiteral("Problem ")) ? heading.section(u' ', 1, 1).toInt() - 1
                                                                         : session->length();
        if (shown != session->current() && shown + 1 != session->current())
            return QStringLiteral("Practice heads \"%1\" at problem %2").arg(heading).arg(session->current() + 1);
        if (page->isVisible() && shown == session->current() && !session->finished()) {
            int boxes = 0;
            for (int i = 0; i < 4; ++i)
                boxes += page->answerBox(i)->isVisible() ? 1 : 0;
            if (boxes != session->problem().partCount())
                return QStringLiteral("Practice shows %1 answer boxes for %2 parts")
                    .arg(boxes)
                    .arg(session->problem().partCount());
        }
    }
    if (const PlannerPage *planner = ui(form).Planner) {
        const bool problem = planner->statusLabel()->palette().color(QPalette::WindowText) == QColor(176, 0, 0);
        if (problem != (planner->model()->rowCount() == 0))
            return QStringLiteral("Planner shows %1 rows with \"%2\"")
                .arg(planner->model()->rowCount())
                .arg(planner->statusLabel()->text());
    }
    return {};
}

// The first rule the window breaks after an action, or an empty text. fourthOctetMayLag: the last
// octet to change, in either address, was a fourth one, which binds nothing; listing: what the
// grid's listing was made from.
QString checkWindow(const TSubnetForm &form, const ActionLog &log, bool fourthOctetMayLag, const ListingInputs &listing)
{
    if (!log.errorBoxes.isEmpty())
        return QStringLiteral("error box: ") + log.errorBoxes.join(QStringLiteral(" | "));
    if (!form.isVisible())
        return QStringLiteral("main window closed");
    if (QApplication::activeModalWidget())
        return QStringLiteral("a modal window is still open");
    if (Dispatch::depth() != 0)
        return QStringLiteral("handler depth %1 at rest").arg(Dispatch::depth());
    if (log.maxDepth > MaxHandlerDepth)
        return QStringLiteral("handlers nested %1 deep").arg(log.maxDepth);

    // Network side: class, bits available and the bound follow the first octet.
    const QChar networkClass = classOf(ui(form).IPSpinEdit1->value());
    const int m = bitsAvailable(networkClass);
    if (ui(form).NetworkClassEdit->text() != QString(networkClass))
        return QStringLiteral("class \"%1\" for first octet %2")
            .arg(ui(form).NetworkClassEdit->text())
            .arg(ui(form).IPSpinEdit1->value());
    if (ui(form).SubnetBitsAvailableEdit->text() != QString::number(m))
        return QStringLiteral("bits available \"%1\" for class %2")
            .arg(ui(form).SubnetBitsAvailableEdit->text(), networkClass);
    if (ui(form).SubnetBitsSpinEdit->maxValue() != m)
        return QStringLiteral("subnet bits bound %1 for class %2")
            .arg(ui(form).SubnetBitsSpinEdit->maxValue())
            .arg(networkClass);

    // Octet spin edits are never left empty or above 255 once their handler ran.
    const QList<SpinEdit *> octetSpins = {ui(form).IPSpinEdit1,   ui(form).IPSpinEdit2,   ui(form).IPSpinEdit3,
                                          ui(form).IPSpinEdit4,   ui(form).HostSpinEdit1, ui(form).HostSpinEdit2,
                                          ui(form).HostSpinEdit3, ui(form).HostSpinEdit4};
    for (const SpinEdit *spin : octetSpins) {
        if (spin->text().isEmpty() || spin->value() > spin->maxValue())
            return QStringLiteral("%1 shows \"%2\"").arg(spin->objectName(), visibleText(spin->text()));
    }

    const QList<int> network = {ui(form).IPSpinEdit1->value(), ui(form).IPSpinEdit2->value(),
                                ui(form).IPSpinEdit3->value(), ui(form).IPSpinEdit4->value()};
    const QString networkLine = ui(form).NetworkIPInBinaryEdit->text();
    if (isOctetLine(network) ? networkLine != expectedLine(network)
                             : !hasLineLayout(networkLine, 36, QStringLiteral("01")))
        return QStringLiteral("network line \"%1\"").arg(networkLine);

    // Mask: 35 characters of 0 and 1 with blanks at 9, 18 and 27, exactly as class and bits say.
    const qint64 v = ui(form).SubnetBitsSpinEdit->value();
    const QString mask = ui(form).SubnetMaskInBinaryEdit->text();
    if (!hasLineLayout(mask, 35, QStringLiteral("01")))
        return QStringLiteral("mask text \"%1\"").arg(mask);
    if (mask != expectedMask(m, v))
        return QStringLiteral("mask \"%1\" for class %2 and %3 subnet bits").arg(mask, networkClass).arg(v);
    if (ui(form).SubnetMaskEdit->text() != dottedFromBits(mask))
        return QStringLiteral("dotted mask \"%1\" for \"%2\"").arg(ui(form).SubnetMaskEdit->text(), mask);

    // Figures: exact while every power fits 32 bits (v from m - 28 to 30), a number or "overflow"
    // beyond.
    const QList<const ReadOnlyEdit *> figureEdits = {ui(form).NumberOfSubnetsEdit, ui(form).NumberOfHostsPerSubnetEdit,
                                                     ui(form).UseableSubnetsEdit, ui(form).UseableHostsEdit};
    if (v >= m - 28 && v <= 30) {
        const auto power = [](qint64 n) { return n < 0 ? qint64{0} : qint64{1} << n; };
        const qint64 total = v != 0 ? power(v) : 0;
        const qint64 hosts = v != 0 ? power(m + 2 - v) - 2 : 0;
        const qint64 useable = v != 0 ? total - 2 : 0;
        const qint64 useableHosts = v != 0 ? useable * hosts : power(m + 2);
        const qint64 figures[4] = {total, hosts, useable, useableHosts};
        for (int i = 0; i < 4; ++i) {
            const QString shown = figureEdits[i]->text();
            const bool right = figures[i] >= 0 ? shown == withCommas(figures[i])
                                               : QString(shown).remove(u',') == QString::number(figures[i]);
            if (!right)
                return QStringLiteral("%1 \"%2\", expected %3 (class %4, %5 subnet bits)")
                    .arg(figureEdits[i]->objectName(), shown)
                    .arg(figures[i])
                    .arg(networkClass)
                    .arg(v);
        }
        if (ui(form).SelectASubnetSpinEdit->maxValue() != total)
            return QStringLiteral("subnet choice bound %1, expected %2")
                .arg(ui(form).SelectASubnetSpinEdit->maxValue())
                .arg(total);
    } else {
        for (const ReadOnlyEdit *edit : figureEdits) {
            bool ok = false;
            QString(edit->text()).remove(u',').toLongLong(&ok);
            if (!ok && edit->text() != QStringLiteral("overflow"))
                return QStringLiteral("%1 \"%2\"").arg(edit->objectName(), edit->text());
        }
    }

    // Host: the class octets equal the network's (as far as the host bounds allow).
    const int classOctets = networkClass == u'A' ? 1 : networkClass == u'B' ? 2 : 3;
    const QList<SpinEdit *> hostSpins = {ui(form).HostSpinEdit1, ui(form).HostSpinEdit2, ui(form).HostSpinEdit3,
                                         ui(form).HostSpinEdit4};
    const QList<SpinEdit *> networkSpins = {ui(form).IPSpinEdit1, ui(form).IPSpinEdit2, ui(form).IPSpinEdit3,
                                            ui(form).IPSpinEdit4};
    for (int k = 0; k < classOctets; ++k) {
        const int expected = hostSpins[k]->bounded(networkSpins[k]->value());
        if (hostSpins[k]->text() != QString::number(expected))
            return QStringLiteral("host octet %1 \"%2\" for network octet %3 (class %4)")
                .arg(k + 1)
                .arg(hostSpins[k]->text())
                .arg(networkSpins[k]->value())
                .arg(networkClass);
    }
    // After the class octets, the host is bound to the network from left to right: each octet not
    // greater than the network's equals it (as far as the host bounds allow), up to the first
    // greater one, which keeps its value with all after it. A change of a fourth octet binds
    // nothing, so after one the fourth host octet may lie below the network's until the next change
    // of another octet binds the host again.
    for (int k = classOctets; k < (fourthOctetMayLag ? 3 : 4); ++k) {
        const int h = hostSpins[k]->value();
        const int n = networkSpins[k]->value();
        if (h > n)
            break;
        if (h != hostSpins[k]->bounded(n))
            return QStringLiteral("host %1 on network %2: octet %3 lies below the network's")
                .arg(hostAddress(form), networkAddress(form))
                .arg(k + 1);
    }

    // Host displays: the line shows the host octets; each bit lies in exactly one portion, as the
    // host's bit or a clear bit; the decimal texts are the portions' values.
    const QList<int> host = {hostSpins[0]->value(), hostSpins[1]->value(), hostSpins[2]->value(),
                             hostSpins[3]->value()};
    const QString hostLine = ui(form).HostIPinBinaryEdit->text();
    if (isOctetLine(host) ? hostLine != expectedLine(host) : !hasLineLayout(hostLine, 36, QStringLiteral("01")))
        return QStringLiteral("host line \"%1\"").arg(hostLine);
    const QString networkPortion = ui(form).HostNetworkPortionInBinaryEdit->text();
    const QString hostPortion = ui(form).HostHostPortionInBinaryEdit->text();
    if (!hasLineLayout(networkPortion, 35, QStringLiteral("01-"))
        || !hasLineLayout(hostPortion, 35, QStringLiteral("01-")))
        return QStringLiteral("portions \"%1\" and \"%2\"").arg(networkPortion, hostPortion);
    for (qsizetype i = 0; i < 35; ++i) {
        if (networkPortion[i] == u' ')
            continue;
        const bool networkDash = networkPortion[i] == u'-';
        const QChar bit = networkDash ? hostPortion[i] : networkPortion[i];
        if (networkDash == (hostPortion[i] == u'-') || (bit == u'1' && hostLine[i] != u'1'))
            return QStringLiteral("portions \"%1\" and \"%2\" at %3 for host line \"%4\"")
                .arg(networkPortion, hostPortion)
                .arg(i + 1)
                .arg(hostLine);
    }
    if (ui(form).HostNetworkPortionInDecimalEdit->text() != dottedFromBits(networkPortion)
        || ui(form).HostHostPortionInDecimalEdit->text() != dottedFromBits(hostPortion))
        return QStringLiteral("portions in decimal \"%1\" and \"%2\"")
            .arg(ui(form).HostNetworkPortionInDecimalEdit->text(), ui(form).HostHostPortionInDecimalEdit->text());

    // A spin edit that lost the focus holds a value that bounding can give.
    for (const QPointer<SpinEdit> &spin : log.lostFocus) {
        if (spin && !inBoundedImage(spin))
            return QStringLiteral("%1 shows \"%2\" after losing the focus (bounds %3 to %4)")
                .arg(spin->objectName(), visibleText(spin->text()))
                .arg(spin->minValue())
                .arg(spin->maxValue());
    }

    // Notebook: the page the index names is the only one visible and enabled, and its tab is the
    // strip's current one.
    const Notebook *notebook = ui(form).TabbedNotebook1;
    const int page = notebook->pageIndex();
    if (page < 0 || page >= notebook->count())
        return QStringLiteral("notebook page index %1").arg(page);
    for (int i = 0; i < notebook->count(); ++i) {
        const QWidget *shown = notebook->widget(i);
        if (shown->isVisible() != (i == page) || shown->isEnabled() != (i == page))
            return QStringLiteral("notebook page %1 is %2 and %3 while the page index is %4")
                .arg(i)
                .arg(shown->isVisible() ? u"visible" : u"hidden", shown->isEnabled() ? u"enabled" : u"disabled")
                .arg(page);
    }
    if (const auto *strip = qobject_cast<const QTabBar *>(notebook->tabStrip()); strip->currentIndex() != page)
        return QStringLiteral("tab %1 current while the page index is %2").arg(strip->currentIndex()).arg(page);

    if (QString what = checkLaterPages(form); !what.isEmpty())
        return what;

    const QString label = ui(form).SubnetDetailsTopLabel->text();
    if (label != QStringLiteral("Subnet details based on settings in main tab.")
        && label != QStringLiteral("No subnets to display or subnet choice set at 0."))
        return QStringLiteral("details label \"%1\"").arg(label);
    if (ui(form).SubnetStringGrid->rowCount() > MaxGridRows)
        return QStringLiteral("grid has %1 rows").arg(ui(form).SubnetStringGrid->rowCount());
    if (log.gridChanged)
        return checkGrid(form, listing);
    return {};
}

// Everything the user can see of the main window, to compare before and after the About box.
QStringList snapshot(const TSubnetForm &form)
{
    QStringList state;
    // An item view's in-place editor is no part of it: a window that takes the focus (a modal box)
    // commits and closes it, as Qt's delegates do.
    for (const QLineEdit *edit : form.findChildren<QLineEdit *>())
        if (edit->objectName() != u"PlanTextEditor")
            state << edit->objectName() + u'=' + edit->text();
    for (const SpinEdit *spin : form.findChildren<SpinEdit *>())
        state << QStringLiteral("%1 %2..%3").arg(spin->objectName()).arg(spin->minValue()).arg(spin->maxValue());
    state << ui(form).SubnetDetailsTopLabel->text() << QString::number(ui(form).TabbedNotebook1->pageIndex())
          << QString::number(ui(form).SubnetStringGrid->rowCount());
    return state;
}

// ---------------------------------------------------------------------------------------------
// Running actions on a window

struct Failure
{
    int index = -1; // the action after which the check failed
    QString what;
};

#ifdef MONKEY_DEATH_CALLBACK
// A sanitizer report ends the process: name the session and the action it died in.
quint32 g_seed = 0;
int g_actionIndex = -1;
void reportDeath()
{
    std::fprintf(stderr, "\nmonkey: died in session seed %u at action %d\n", g_seed, g_actionIndex);
    std::fprintf(stderr,
                 "monkey: rerun with VERADINE_MONKEY_SEED=%u VERADINE_MONKEY_ACTIONS=%d VERADINE_MONKEY_VERBOSE=1\n",
                 g_seed, SessionLength);
}
#endif

class Runner
{
public:
    Runner()
        : m_form(shownWindow())
    {
        m_about = new TAboutBox(m_form.get());
        m_form->setAboutBox(m_about);
        m_spins = m_form->findChildren<SpinEdit *>();
        m_watcher = std::make_unique<FocusWatcher>(m_log, m_spins);
        Dispatch::setTracer([this](const QString &, int depth) { m_log.maxDepth = qMax(m_log.maxDepth, depth); });
        // The order in which the octets change, as each change's handlers finish (these run after the
        // window's own).
        for (SpinEdit *octet : {ui(*m_form).IPSpinEdit1, ui(*m_form).IPSpinEdit2, ui(*m_form).IPSpinEdit3,
                                ui(*m_form).IPSpinEdit4, ui(*m_form).HostSpinEdit1, ui(*m_form).HostSpinEdit2,
                                ui(*m_form).HostSpinEdit3, ui(*m_form).HostSpinEdit4}) {
            QObject::connect(octet, &SpinEdit::changed, m_form.get(), [this, octet] {
                m_fourthOctetChangedLast = octet == ui(*m_form).IPSpinEdit4 || octet == ui(*m_form).HostSpinEdit4;
            });
        }
        // What "Main" shows whenever the grid changes: a listing is made from that.
        QAbstractItemModel *grid = ui(*m_form).SubnetStringGrid->model();
        const auto gridChanged = [this] {
            m_log.gridChanged = true;
            const TSubnetForm &form = *m_form;
            m_listing.network = 0;
            for (const SpinEdit *octet :
                 {ui(form).IPSpinEdit1, ui(form).IPSpinEdit2, ui(form).IPSpinEdit3, ui(form).IPSpinEdit4})
                m_listing.network = (m_listing.network << 8) | (static_cast<quint32>(octet->value()) & 0xFFu);
            m_listing.hostsPerSubnet = ui(form).NumberOfHostsPerSubnetEdit->text();
            m_listing.totalSubnets = ui(form).NumberOfSubnetsEdit->text();
            m_listing.subnet = ui(form).SelectASubnetSpinEdit->value();
            m_listing.subnetBound = ui(form).SelectASubnetSpinEdit->maxValue();
        };
        QObject::connect(grid, &QAbstractItemModel::dataChanged, m_form.get(), gridChanged);
        QObject::connect(grid, &QAbstractItemModel::rowsInserted, m_form.get(), gridChanged);
        QObject::connect(grid, &QAbstractItemModel::rowsRemoved, m_form.get(), gridChanged);
        QObject::connect(grid, &QAbstractItemModel::columnsInserted, m_form.get(), gridChanged);
        QObject::connect(grid, &QAbstractItemModel::columnsRemoved, m_form.get(), gridChanged);
        QObject::connect(grid, &QAbstractItemModel::modelReset, m_form.get(), gridChanged);
        // An error box would wait for a click for ever: note it and answer it.
        Dispatch::setBoxAnswerer([this](const QMessageBox &box) { m_log.errorBoxes << box.text(); });
        // So would the question of the page "Practice" before a session in progress is left (by New
        // problems, Start or Enter in its code entry, whatever the action): it is answered by turns,
        // leave, then keep.
        auto *leaveQuestions = new QTimer(m_form.get());
        QObject::connect(leaveQuestions, &QTimer::timeout, m_form.get(), [this] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->objectName() != u"PracticeLeaveBox" || !top->isVisible())
                    continue;
                const bool leave = m_leaveQuestions++ % 2 == 0;
                top->findChild<QPushButton *>(leave ? QStringLiteral("PracticeLeaveButton")
                                                    : QStringLiteral("PracticeKeepButton"))
                    ->click();
            }
            answerEditorDialogs();
        });
        leaveQuestions->start(5);
        QApplication::clipboard()->clear();
    }

    ~Runner()
    {
        Dispatch::setTracer({});
        Dispatch::setBoxAnswerer({});
        m_watcher.reset();
    }
    Runner(const Runner &) = delete;
    Runner &operator=(const Runner &) = delete;

    int maxDepth() const { return m_maxDepth; }

    // The plan editor's questions and dialogs, answered as a user would: a new root's network and
    // name typed and accepted; the question before a join or a removal that drops notes answered
    // by turns, go ahead, then cancel; any other dialog of the editor cancelled.
    void answerEditorDialogs()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(top);
            if (!dialog || !dialog->isVisible() || !dialog->objectName().startsWith(u"Plan"))
                continue;
            if (dialog->objectName() == u"PlanAddRootDialog") {
                dialog->findChild<QLineEdit *>(QStringLiteral("PlanAddRootPrefixEdit"))->setText(m_rootText);
                dialog->findChild<QLineEdit *>(QStringLiteral("PlanAddRootNameEdit"))
                    ->setText(QStringLiteral("root %1").arg(m_rootText));
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            } else if (auto *box = qobject_cast<QMessageBox *>(dialog);
                       box && box->objectName() == u"PlanDropQuestion") {
                const bool go = m_dropQuestions++ % 2 == 0;
                for (QAbstractButton *button : box->buttons())
                    if ((box->buttonRole(button) == QMessageBox::DestructiveRole) == go) {
                        button->click();
                        break;
                    }
            } else {
                dialog->reject();
            }
        }
    }

    // Runs the actions, checking after each; stops at the first failure. extraCheck, when given,
    // adds a rule of the caller's own (used to test the shrinking).
    std::optional<Failure> run(const std::vector<Action> &actions, bool verbose,
                               const std::function<QString(const TSubnetForm &)> &extraCheck = {})
    {
        for (std::size_t i = 0; i < actions.size(); ++i) {
            m_log.clear();
#ifdef MONKEY_DEATH_CALLBACK
            g_actionIndex = static_cast<int>(i);
#endif
            const QString description = perform(actions[i]);
            if (verbose) {
                std::printf("  %4zu  %s\n", i, qPrintable(description));
                std::fflush(stdout);
            }
            // Queued events (painting above all) every few actions, as after a burst of fast input:
            // painting the window takes most of the time, and the handlers never wait for it.
            if (i % 8 == 7)
                QCoreApplication::processEvents();
            m_maxDepth = qMax(m_maxDepth, m_log.maxDepth);
            QString what = checkWindow(*m_form, m_log, m_fourthOctetChangedLast, m_listing);
            if (what.isEmpty())
                what = checkPlanRows();
            if (what.isEmpty() && extraCheck)
                what = extraCheck(*m_form);
            if (!what.isEmpty())
                return Failure{static_cast<int>(i), what};
        }
        return std::nullopt;
    }

    // Runs the actions once more and describes each as it resolved on the window.
    QStringList describe(const std::vector<Action> &actions)
    {
        QStringList lines;
        for (const Action &action : actions)
            lines << perform(action);
        return lines;
    }

private:
    QList<SpinEdit *> visibleSpins() const
    {
        QList<SpinEdit *> spins;
        for (SpinEdit *spin : m_spins) {
            if (spin->isVisible() && spin->isEnabled())
                spins << spin;
        }
        return spins;
    }

    // A control's name; a spin edit's text box goes by the spin edit's name.
    static QString nameOf(const QWidget *widget)
    {
        if (auto *spin = qobject_cast<const SpinEdit *>(widget->parentWidget()))
            return spin->objectName();
        if (auto *grid = qobject_cast<const StringGrid *>(widget->parentWidget()))
            return grid->objectName();
        return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                              : widget->objectName();
    }

    QWidget *keyTarget() const
    {
        QWidget *focused = QApplication::focusWidget();
        return focused ? focused : m_form.get();
    }

    void sendKeys(QWidget *target, const std::vector<KeyStroke> &keys)
    {
        for (const KeyStroke &stroke : keys) {
            QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : target;
            // Space or Enter on a button would press it (Exit ends the session, About opens a box
            // that nothing closes): buttons get no keys here.
            if (qobject_cast<QAbstractButton *>(to))
                continue;
            if (stroke.inputMethod) {
                if (to->testAttribute(Qt::WA_InputMethodEnabled)) {
                    QInputMethodEvent commit;
                    commit.setCommitString(stroke.text);
                    QApplication::sendEvent(to, &commit);
                }
            } else if (stroke.key == Qt::Key_unknown) {
                const QChar ch = stroke.text.front();
                if (ch.unicode() < 128)
                    QTest::keyClick(to, static_cast<char>(ch.unicode()));
                else
                    QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, stroke.text, Qt::NoModifier);
            } else {
                QTest::keyClick(to, stroke.key, stroke.modifiers);
            }
        }
    }

    QString perform(const Action &a)
    {
        TSubnetForm &form = *m_form;
        const QList<SpinEdit *> spins = visibleSpins();
        SpinEdit *spin = spins.isEmpty() ? nullptr : spins[static_cast<qsizetype>(a.pick % spins.size())];
        // The later pages have no spin edits: what would go to one goes to one of their entries.
        if (!spin) {
            switch (a.kind) {
            case Kind::ClickSpin:
            case Kind::ClickArrow:
            case Kind::HoldArrow:
            case Kind::Paste:
            case Kind::AccessibleWrite:
                return laterText(a);
            case Kind::InputMethod:
                if (!QApplication::focusWidget()
                    || !QApplication::focusWidget()->testAttribute(Qt::WA_InputMethodEnabled))
                    return laterText(a);
                return useInputMethod(a, nullptr);
            default:
                break;
            }
        }
        switch (a.kind) {
        case Kind::ClickSpin: {
            const int x = static_cast<int>(a.detail % static_cast<quint32>(qMax(1, spin->lineEdit()->width())));
            QTest::mouseClick(spin->lineEdit(), Qt::LeftButton, {}, QPoint(x, spin->lineEdit()->height() / 2));
            return QStringLiteral("click into %1 at x %2").arg(spin->objectName()).arg(x);
        }
        case Kind::ClickArrow: {
            QToolButton *button = a.flag ? spin->upButton() : spin->downButton();
            QTest::mouseClick(button, Qt::LeftButton);
            return QStringLiteral("click the %1 arrow of %2").arg(a.flag ? u"up" : u"down", spin->objectName());
        }
        case Kind::HoldArrow: {
            // The seed decides how many times the button repeats, not the time the machine takes:
            // the button is released once it has repeated that often, and it repeats no more after
            // the last one counted.
            QToolButton *button = a.flag ? spin->upButton() : spin->downButton();
            const int repeats = a.detail < 400 ? 0 : 1 + static_cast<int>(a.detail - 400) / 100;
            int repeated = 0;
            const QMetaObject::Connection counting = QObject::connect(button, &QToolButton::clicked, button,
                                                                      [button, repeats, &repeated] {
                                                                          if (++repeated == repeats)
                                                                              button->setAutoRepeat(false);
                                                                      });
            QTest::mousePress(button, Qt::LeftButton);
            if (repeats > 0 && !QTest::qWaitFor([&repeated, repeats] { return repeated >= repeats; }, 60000))
                m_log.errorBoxes
                    << QStringLiteral("the held arrow repeated %1 times, not %2").arg(repeated).arg(repeats);
            QObject::disconnect(counting);
            QTest::mouseRelease(button, Qt::LeftButton);
            button->setAutoRepeat(true);
            return QStringLiteral("hold the %1 arrow of %2 for %3 repeats")
                .arg(a.flag ? u"up" : u"down", spin->objectName())
                .arg(repeats);
        }
        case Kind::TabKey: {
            for (quint32 i = 0; i < a.detail; ++i)
                QTest::keyClick(keyTarget(), Qt::Key_Tab, a.flag ? Qt::ShiftModifier : Qt::NoModifier);
            return QStringLiteral("%1 %2 times").arg(a.flag ? u"Shift+Tab" : u"Tab").arg(a.detail);
        }
        case Kind::Keys: {
            QString target = nameOf(keyTarget());
            if (qobject_cast<QAbstractButton *>(keyTarget()))
                target += QStringLiteral(" (a button: ignored)");
            sendKeys(keyTarget(), a.keys);
            QStringList names;
            for (const KeyStroke &stroke : a.keys)
                names << strokeName(stroke);
            return QStringLiteral("keys %1 to %2").arg(names.join(u' '), target);
        }
        case Kind::Paste: {
            // Into the focused spin edit, or into one clicked first.
            SpinEdit *into = nullptr;
            for (SpinEdit *candidate : spins) {
                if (candidate->lineEdit()->hasFocus())
                    into = candidate;
            }
            QString prefix;
            if (!into) {
                into = spin;
                QTest::mouseClick(into->lineEdit(), Qt::LeftButton);
                prefix = QStringLiteral("click into %1, ").arg(into->objectName());
            }
            if (a.flag) {
                QApplication::clipboard()->setText(a.text);
                const bool all = a.detail % 2 == 0;
                if (all)
                    QTest::keyClick(into->lineEdit(), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(into->lineEdit(), Qt::Key_V, Qt::ControlModifier);
                return prefix
                    + QStringLiteral("%1Ctrl+V \"%2\" into %3")
                          .arg(all ? QStringLiteral("Ctrl+A ") : QString(), visibleText(a.text), into->objectName());
            }
            paste(into, a.text);
            return prefix + QStringLiteral("paste \"%1\" over all of %2").arg(visibleText(a.text), into->objectName());
        }
        case Kind::ClickTab: {
            const int index = static_cast<int>(a.pick % 2);
            QTest::mouseClick(ui(form).TabbedNotebook1->tabStrip(), Qt::LeftButton, {},
                              ui(form).TabbedNotebook1->tabRect(index).center());
            return QStringLiteral("click tab %1").arg(index);
        }
        case Kind::LaterTab: {
            const int index = 2 + static_cast<int>(a.pick % 2);
            if (a.flag) {
                QTest::mouseClick(ui(form).TabbedNotebook1->tabStrip(), Qt::LeftButton, {},
                                  ui(form).TabbedNotebook1->tabRect(index).center());
                return QStringLiteral("click tab %1").arg(index);
            }
            QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(ui(form).TabbedNotebook1->tabStrip())
                                            ->child(index);
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return QStringLiteral("accessible press on tab \"%1\"").arg(tab->text(QAccessible::Name));
        }
        case Kind::LaterText:
            return laterText(a);
        case Kind::Practice:
            return onPracticePage(a);
        case Kind::Editor:
            return onEditor(a);
        case Kind::AccessiblePress:
            return pressAccessibly(a);
        case Kind::AccessibleWrite:
            return writeAccessibly(a, spin);
        case Kind::InputMethod:
            return useInputMethod(a, spin);
        case Kind::Wheel: {
            const bool overStrip = a.flag;
            QWidget *target = overStrip ? ui(form).TabbedNotebook1->tabStrip() : ui(form).SubnetStringGrid->viewport();
            if (!target->isVisible())
                target = ui(form).TabbedNotebook1->tabStrip();
            const QPointF at(static_cast<int>(a.detail % static_cast<quint32>(qMax(1, target->width()))),
                             static_cast<int>((a.detail >> 16) % static_cast<quint32>(qMax(1, target->height()))));
            const int delta = (a.pick & 1) ? 120 : -120;
            const Qt::KeyboardModifiers modifiers = (a.pick & 2) ? Qt::ControlModifier : Qt::NoModifier;
            QWheelEvent wheel(at, target->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(target, &wheel);
            return QStringLiteral("%1wheel %2 over %3")
                .arg(modifiers ? QStringLiteral("Ctrl+") : QString(), delta > 0 ? u"up" : u"down",
                     target == ui(form).SubnetStringGrid->viewport() ? u"SubnetStringGrid" : u"the tab strip");
        }
        case Kind::ClickOther: {
            QList<QWidget *> targets;
            for (QLineEdit *edit : form.findChildren<ReadOnlyEdit *>()) {
                if (edit->isVisible())
                    targets << edit;
            }
            for (QWidget *other : {static_cast<QWidget *>(ui(form).SubnetStringGrid->viewport()),
                                   static_cast<QWidget *>(ui(form).Panel2), static_cast<QWidget *>(ui(form).Panel3),
                                   static_cast<QWidget *>(ui(form).Panel1)}) {
                if (other->isVisible())
                    targets << other;
            }
            QWidget *target = targets[static_cast<qsizetype>(a.pick % targets.size())];
            const QPoint at(static_cast<int>(a.detail % static_cast<quint32>(qMax(1, target->width()))),
                            static_cast<int>((a.detail >> 16) % static_cast<quint32>(qMax(1, target->height()))));
            // Panel1 holds the buttons: click beside them.
            const QPoint where = target == ui(form).Panel1 ? QPoint(200 + at.x() % 200, 5) : at;
            QTest::mouseClick(target, Qt::LeftButton, {}, where);
            const QString name = target == ui(form).SubnetStringGrid->viewport() ? QStringLiteral("SubnetStringGrid")
                                                                                 : target->objectName();
            return QStringLiteral("click %1 at (%2, %3)").arg(name).arg(where.x()).arg(where.y());
        }
        case Kind::About: {
            QStringList during;
            const quint32 way = a.detail;
            whenModalShown<TAboutBox>([&during, &form, way](TAboutBox *box) {
                during = snapshot(form);
                if (way == 0)
                    QTest::mouseClick(box->OKButton, Qt::LeftButton);
                else if (way == 1) // to the box's focus widget: the main window takes no input now
                    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
                // else: closed from outside, as by the title bar's close button
            });
            QTest::mouseClick(ui(form).AboutButton, Qt::LeftButton);
            if (QApplication::activeWindow() != &form) {
                form.activateWindow();
                if (!QTest::qWaitForWindowActive(&form))
                    m_log.errorBoxes << QStringLiteral("the main window did not become active again");
            }
            const QStringList after = snapshot(form);
            if (during.isEmpty())
                m_log.errorBoxes << QStringLiteral("the About box did not open");
            else if (during != after)
                m_log.errorBoxes << QStringLiteral("the About box changed the window");
            static const char *const ways[] = {"OK", "Enter", "closing it"};
            return QStringLiteral("open About, close it by %1").arg(QLatin1String(ways[way % 3]));
        }
        }
        return {};
    }

    // On the page "Practice" (opened first by a click on its tab or an assistive technology's press):
    // a text typed into the code entry or an answer box and Enter, or a click on one of its buttons,
    // or another set or level chosen.
    QString onPracticePage(const Action &a)
    {
        TSubnetForm &form = *m_form;
        QString prefix;
        if (ui(form).TabbedNotebook1->pageIndex() != 4) {
            if (a.flag) {
                QTest::mouseClick(ui(form).TabbedNotebook1->tabStrip(), Qt::LeftButton, {},
                                  ui(form).TabbedNotebook1->tabRect(4).center());
                prefix = QStringLiteral("click tab 4, ");
            } else {
                QAccessible::queryAccessibleInterface(ui(form).TabbedNotebook1->tabStrip())
                    ->child(4)
                    ->actionInterface()
                    ->doAction(QAccessibleActionInterface::pressAction());
                prefix = QStringLiteral("accessible press on tab 4, ");
            }
            if (ui(form).TabbedNotebook1->pageIndex() != 4)
                return prefix + QStringLiteral("(the page did not open)");
        }
        PracticePage *page = ui(form).Practice;
        const quint32 what = a.detail % 10;
        if (what < 5) {
            QList<QLineEdit *> entries{page->codeEntry()};
            for (int i = 0; i < 4; ++i) {
                if (page->answerBox(i)->isVisible())
                    entries << page->answerBox(i);
            }
            QLineEdit *entry = entries[static_cast<qsizetype>(a.pick % entries.size())];
            entry->setFocus(Qt::OtherFocusReason);
            entry->selectAll();
            QTest::keyClicks(entry, a.text.left(40));
            QTest::keyClick(entry, Qt::Key_Return);
            return prefix + QStringLiteral("type \"%1\" and Enter into %2").arg(visibleText(a.text), nameOf(entry));
        }
        if (what == 5) {
            QComboBox *chooser = a.flag ? page->setChooser() : page->levelChooser();
            chooser->setCurrentIndex(static_cast<int>(a.pick % static_cast<quint32>(chooser->count())));
            return prefix + QStringLiteral("choose \"%1\" in %2").arg(chooser->currentText(), chooser->objectName());
        }
        static const char *const buttons[] = {
            "PracticeCheckButton", "PracticeWorkingButton",     "PracticeSkipButton", "PracticeNextButton",
            "PracticeNextButton",  "PracticeCopySummaryButton", "PracticeNewButton",  "PracticeStartButton"};
        QPushButton *button = page->button(QString::fromLatin1(buttons[a.pick % 8]));
        QTest::mouseClick(button, Qt::LeftButton);
        return prefix + QStringLiteral("click %1").arg(button->objectName());
    }

    // The page "Planner" once built (nullptr before).
    PlannerTab *plannerTab() const
    {
        const Notebook *pages = ui(*m_form).TabbedNotebook1;
        return builtPage<PlannerTab>(pages, 3, "PlannerTab");
    }

    // Once the plan editor is built: its tree shows the rows of the core's plan (every row listed).
    QString checkPlanRows() const
    {
        const PlannerTab *tab = plannerTab();
        if (!tab)
            return {};
        const PlanTreeModel &model = *tab->editor()->model();
        const QStringList shown = planrows::modelRows(model);
        const QStringList expected = planrows::expectedRows(model.plan());
        if (shown == expected)
            return {};
        qsizetype at = 0;
        while (at < shown.size() && at < expected.size() && shown[at] == expected[at])
            ++at;
        return QStringLiteral("the plan editor's row %1 shows \"%2\", the plan calls for \"%3\"")
            .arg(at)
            .arg(shown.value(at, QStringLiteral("(none)")), expected.value(at, QStringLiteral("(none)")));
    }

    // In the plan editor (its page opened first, and the plan shown rather than a block's split): a
    // row picked among all the rows, then a split in two or by nibble, a join, undo, redo, its name
    // typed in place (F2, the text, Enter) or a new root through its dialog. The plan stays small
    // enough to compare after every action: past 120 blocks a split undoes instead.
    QString onEditor(const Action &a)
    {
        TSubnetForm &form = *m_form;
        QString prefix;
        if (ui(form).TabbedNotebook1->pageIndex() != 3) {
            QTest::mouseClick(ui(form).TabbedNotebook1->tabStrip(), Qt::LeftButton, {},
                              ui(form).TabbedNotebook1->tabRect(3).center());
            prefix = QStringLiteral("click tab 3, ");
            if (ui(form).TabbedNotebook1->pageIndex() != 3)
                return prefix + QStringLiteral("(the page did not open)");
        }
        PlannerTab *tab = plannerTab();
        if (tab->splitViewShown()) {
            QTest::mouseClick(tab->findChild<QPushButton *>(QStringLiteral("PlannerBackButton")), Qt::LeftButton);
            prefix += QStringLiteral("click Back to the plan, ");
        }
        PlanEditor *editor = tab->editor();
        QTreeView *tree = editor->tree();
        const PlanTreeModel &model = *editor->model();
        QList<QModelIndex> rows;
        const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex child = model.index(row, 0, parent); // a copy: the list grows
                rows << child;
                walk(child);
            }
        };
        walk({});
        if (a.detail == 5) // a name is edited on a block, not on free space
            rows.erase(std::remove_if(rows.begin(), rows.end(),
                                      [&model](const QModelIndex &row) { return model.isFree(row); }),
                       rows.end());
        QString where;
        if (!rows.isEmpty()) {
            const QModelIndex row = rows[static_cast<qsizetype>(a.pick % rows.size())];
            tree->setCurrentIndex(row);
            tree->scrollTo(row);
            where = QStringLiteral(" on %1").arg(row.data(PlanTreeModel::PrefixTextRole).toString());
        }
        static const char *const operations[] = {"PlanSplitInTwo", "PlanSplitByNibble", "PlanJoin", "PlanUndo",
                                                 "PlanRedo"};
        quint32 operation = a.detail;
        if (operation <= 1 && model.plan().size() > 120)
            operation = 3;
        if (operation < 5) {
            QAction *action = editor->action(operations[operation]);
            const bool enabled = action->isEnabled();
            action->trigger();
            return prefix + QString::fromLatin1(operations[operation]) + where
                + (enabled ? QString() : QStringLiteral(" (disabled)"));
        }
        if (operation == 5) {
            tree->setFocus(Qt::OtherFocusReason);
            tree->setCurrentIndex(tree->currentIndex().siblingAtColumn(PlanTreeModel::NameColumn));
            QTest::keyClick(tree, Qt::Key_F2);
            QLineEdit *entry = nullptr;
            for (QLineEdit *edit : tree->findChildren<QLineEdit *>(QStringLiteral("PlanTextEditor")))
                if (edit->isVisible())
                    entry = edit;
            if (!entry)
                return prefix + QStringLiteral("F2") + where + QStringLiteral(" (no editor)");
            entry->setText(a.text);
            QTest::keyClick(entry, a.flag ? Qt::Key_Return : Qt::Key_Tab);
            if (!a.flag) // Tab goes on to the description's editor, which Escape closes
                for (QLineEdit *edit : tree->findChildren<QLineEdit *>(QStringLiteral("PlanTextEditor")))
                    if (edit->isVisible())
                        QTest::keyClick(edit, Qt::Key_Escape);
            return prefix
                + QStringLiteral("F2%1, \"%2\", %3").arg(where, visibleText(a.text), a.flag ? u"Enter" : u"Tab");
        }
        m_rootText = a.text;
        editor->action("PlanAddRoot")->trigger();
        return prefix + QStringLiteral("add root \"%1\"").arg(a.text);
    }

    // Text into an entry of the page "Any Prefix" or "Planner" (opening one first when another page
    // is shown): typed key by key, pasted with Ctrl+V over all, or inserted by an input method.
    QString laterText(const Action &a)
    {
        TSubnetForm &form = *m_form;
        QString prefix;
        if (ui(form).TabbedNotebook1->pageIndex() < 2) {
            const int index = 2 + static_cast<int>(a.pick % 2);
            QTest::mouseClick(ui(form).TabbedNotebook1->tabStrip(), Qt::LeftButton, {},
                              ui(form).TabbedNotebook1->tabRect(index).center());
            prefix = QStringLiteral("click tab %1, ").arg(index);
            if (ui(form).TabbedNotebook1->pageIndex() != index)
                return prefix + QStringLiteral("(the page did not open)");
        }
        QList<QLineEdit *> entries;
        for (QLineEdit *edit :
             ui(form).TabbedNotebook1->widget(ui(form).TabbedNotebook1->pageIndex())->findChildren<QLineEdit *>()) {
            if (edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                entries << edit;
        }
        if (entries.isEmpty())
            return prefix + QStringLiteral("(no entry)");
        QLineEdit *entry = entries[static_cast<qsizetype>(a.detail % entries.size())];
        QTest::mouseClick(entry, Qt::LeftButton);
        entry->selectAll();
        const quint32 way = (a.detail >> 8) % 3;
        if (way == 0) {
            for (const QChar ch : a.text.left(40)) {
                if (ch.unicode() >= 32 && ch.unicode() < 127)
                    QTest::keyClick(entry, static_cast<char>(ch.unicode()));
            }
        } else if (way == 1) {
            QApplication::clipboard()->setText(a.text);
            QTest::keyClick(entry, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(a.text);
            QApplication::sendEvent(entry, &commit);
        }
        static const char *const ways[] = {"type", "Ctrl+V", "input method commit"};
        return prefix
            + QStringLiteral("%1 \"%2\" into %3").arg(QLatin1String(ways[way]), visibleText(a.text), nameOf(entry));
    }

    // An assistive technology's "Press": on a tab (through the tab strip's accessible children), on
    // a visible spin edit's arrow button, or on About (never Exit: it would end the session).
    QString pressAccessibly(const Action &a)
    {
        TSubnetForm &form = *m_form;
        if (a.detail < 30) {
            QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(ui(form).TabbedNotebook1->tabStrip());
            const int index = static_cast<int>(a.pick % 2);
            QAccessibleInterface *tab = strip ? strip->child(index) : nullptr;
            if (!tab || !tab->actionInterface()) {
                m_log.errorBoxes << QStringLiteral("tab %1 has no accessible action").arg(index);
                return QStringLiteral("accessible press on tab %1 (no action)").arg(index);
            }
            tab->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return QStringLiteral("accessible press on tab \"%1\"").arg(tab->text(QAccessible::Name));
        }
        QAbstractButton *button = ui(form).AboutButton;
        QString name = QStringLiteral("AboutButton");
        const QList<SpinEdit *> spins = visibleSpins();
        if (a.detail < 39 && !spins.isEmpty()) {
            SpinEdit *spin = spins[static_cast<qsizetype>(a.pick % spins.size())];
            button = a.flag ? spin->upButton() : spin->downButton();
            name = QStringLiteral("the %1 arrow of %2").arg(a.flag ? u"up" : u"down", spin->objectName());
        }
        bool opened = false;
        if (button == ui(form).AboutButton)
            whenModalShown<TAboutBox>([&opened](TAboutBox *) { opened = true; });
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
        if (!iface || !iface->actionInterface()) {
            m_log.errorBoxes << QStringLiteral("%1 has no accessible action").arg(name);
            return QStringLiteral("accessible press on %1 (no action)").arg(name);
        }
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // A push button's press is an animated click, released (and clicked) a moment later: wait
        // for that, however long the machine takes.
        if (!QTest::qWaitFor([button] { return !button->isDown(); }, 60000))
            m_log.errorBoxes << QStringLiteral("%1 stayed down after an accessible press").arg(name);
        if (button == ui(form).AboutButton) {
            if (!QTest::qWaitFor([&opened] { return opened; }, 60000))
                m_log.errorBoxes << QStringLiteral("the About box did not open on an accessible press");
            if (QApplication::activeWindow() != &form) {
                form.activateWindow();
                if (!QTest::qWaitForWindowActive(&form))
                    m_log.errorBoxes << QStringLiteral("the main window did not become active again");
            }
        }
        return QStringLiteral("accessible press on %1").arg(name);
    }

    // An assistive technology's text write into a spin edit's entry box: the whole value, or an
    // insertion, deletion or replacement at offsets taken modulo the text's length.
    QString writeAccessibly(const Action &a, SpinEdit *spin)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(spin->lineEdit());
        const auto length = static_cast<quint32>(spin->text().size());
        const int from = static_cast<int>((a.detail >> 8) % (length + 1));
        const int to = from + static_cast<int>((a.detail >> 16) % (length - static_cast<quint32>(from) + 1));
        QAccessibleEditableTextInterface *editable = iface ? iface->editableTextInterface() : nullptr;
        const quint32 way = a.detail % 4;
        if (way == 0 || !editable) {
            if (iface)
                iface->setText(QAccessible::Value, a.text);
            return QStringLiteral("accessible value \"%1\" into %2").arg(visibleText(a.text), spin->objectName());
        }
        if (way == 1) {
            editable->insertText(from, a.text);
            return QStringLiteral("accessible insert \"%1\" at %2 into %3")
                .arg(visibleText(a.text))
                .arg(from)
                .arg(spin->objectName());
        }
        if (way == 2) {
            editable->deleteText(from, to);
            return QStringLiteral("accessible delete %1 to %2 in %3").arg(from).arg(to).arg(spin->objectName());
        }
        editable->replaceText(from, to, a.text);
        return QStringLiteral("accessible replace %1 to %2 by \"%3\" in %4")
            .arg(from)
            .arg(to)
            .arg(visibleText(a.text), spin->objectName());
    }

    // An input method's event to the focused control (into a spin edit clicked first when the
    // focused control takes no input method): a commit, a preedit, or a commit with a new preedit.
    QString useInputMethod(const Action &a, SpinEdit *spin)
    {
        QWidget *target = QApplication::focusWidget();
        QString prefix;
        if (spin && (!target || !target->testAttribute(Qt::WA_InputMethodEnabled))) {
            QTest::mouseClick(spin->lineEdit(), Qt::LeftButton);
            target = spin->lineEdit();
            prefix = QStringLiteral("click into %1, ").arg(spin->objectName());
        }
        const quint32 way = a.detail % 3;
        const QString commit = way == 1 ? QString() : a.text;
        const QString preedit = way == 0 ? QString() : a.preedit;
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(target, &event);
        return prefix
            + QStringLiteral("input method commit \"%1\" preedit \"%2\" to %3")
                  .arg(visibleText(commit), visibleText(preedit), nameOf(target));
    }

    std::unique_ptr<TSubnetForm> m_form;
    QString m_rootText; // what the next new root's dialog is given
    int m_dropQuestions = 0;
    TAboutBox *m_about = nullptr;
    QList<SpinEdit *> m_spins;
    ActionLog m_log;
    bool m_fourthOctetChangedLast = false;
    ListingInputs m_listing;
    std::unique_ptr<FocusWatcher> m_watcher;
    int m_maxDepth = 0;
    int m_leaveQuestions = 0; // the practice page's questions answered
};

// Delta debugging: the shortest sublist of actions (keeping their order) that still fails on a
// fresh window, within a budget of trials.
std::vector<Action> shrink(std::vector<Action> actions, const std::function<QString(const TSubnetForm &)> &extraCheck,
                           int &trials)
{
    const auto fails = [&](const std::vector<Action> &candidate) {
        ++trials;
        Runner runner;
        return runner.run(candidate, false, extraCheck).has_value();
    };
    constexpr int Budget = 400;
    std::size_t parts = 2;
    while (actions.size() >= 2 && trials < Budget) {
        const std::size_t chunk = (actions.size() + parts - 1) / parts;
        bool reduced = false;
        for (std::size_t start = 0; start < actions.size() && trials < Budget; start += chunk) {
            std::vector<Action> without;
            without.reserve(actions.size());
            for (std::size_t i = 0; i < actions.size(); ++i) {
                if (i < start || i >= start + chunk)
                    without.push_back(actions[i]);
            }
            if (!without.empty() && fails(without)) {
                actions = std::move(without);
                parts = std::max<std::size_t>(parts - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (parts >= actions.size())
                break;
            parts = std::min(actions.size(), parts * 2);
        }
    }
    return actions;
}

struct Outcome
{
    bool passed = true;
    QString report;
    std::vector<Action> shrunk;
};

// Runs one session and, on a failure, shrinks it and writes the report.
Outcome runSession(quint32 seed, const std::vector<Action> &actions, bool verbose,
                   const std::function<QString(const TSubnetForm &)> &extraCheck, int *maxDepth = nullptr)
{
#ifdef MONKEY_DEATH_CALLBACK
    g_seed = seed;
#endif
    std::optional<Failure> failure;
    {
        Runner runner;
        failure = runner.run(actions, verbose, extraCheck);
        if (maxDepth)
            *maxDepth = runner.maxDepth();
    }
    if (!failure)
        return {};

    Outcome outcome;
    outcome.passed = false;
    const std::vector<Action> prefix(actions.begin(), actions.begin() + failure->index + 1);
    int trials = 0;
    outcome.shrunk = shrink(prefix, extraCheck, trials);
    QStringList lines;
    std::optional<Failure> again;
    {
        Runner runner;
        again = runner.run(outcome.shrunk, false, extraCheck);
    }
    {
        Runner runner;
        lines = runner.describe(outcome.shrunk);
    }
    outcome.report = QStringLiteral(
                         "session seed %1 failed after action %2: %3\n"
                         "rerun: VERADINE_MONKEY_SEED=%1 VERADINE_MONKEY_ACTIONS=%4 VERADINE_MONKEY_VERBOSE=1\n"
                         "shortest list found (%5 actions, %6 trials), which fails with: %7\n")
                         .arg(seed)
                         .arg(failure->index)
                         .arg(failure->what)
                         .arg(SessionLength)
                         .arg(outcome.shrunk.size())
                         .arg(trials)
                         .arg(again ? again->what : QStringLiteral("(no longer fails)"));
    for (qsizetype i = 0; i < lines.size(); ++i)
        outcome.report += QStringLiteral("  %1. %2\n").arg(i + 1).arg(lines[i]);
    return outcome;
}

int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class MonkeyTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void randomSessions_data();
    void randomSessions();
    void failureShrinksToShortestReproducer();
};

void MonkeyTest::initTestCase()
{
    initApplication();
#ifdef MONKEY_DEATH_CALLBACK
    __sanitizer_set_death_callback(reportDeath);
#endif
}

void MonkeyTest::randomSessions_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("length");
    const int total = qMax(1, environmentNumber("VERADINE_MONKEY_ACTIONS", DefaultActions));
    const auto first = static_cast<quint32>(environmentNumber("VERADINE_MONKEY_SEED", 1));
    for (int done = 0, i = 0; done < total; done += SessionLength, ++i) {
        const quint32 seed = first + static_cast<quint32>(i);
        QTest::addRow("seed %u", seed) << seed << qMin(SessionLength, total - done);
    }
}

void MonkeyTest::randomSessions()
{
    QFETCH(quint32, seed);
    QFETCH(int, length);
    const bool verbose = environmentNumber("VERADINE_MONKEY_VERBOSE", 0) != 0;
    QElapsedTimer clock;
    clock.start();
    int maxDepth = 0;
    const Outcome outcome = runSession(seed, session(seed, length), verbose, {}, &maxDepth);
    if (!outcome.passed)
        QFAIL(qPrintable(outcome.report));
    qInfo("seed %u: %d actions in %lld ms, deepest handler nesting %d", seed, length,
          static_cast<long long>(clock.elapsed()), maxDepth);
}

// A rule of the test's own that random sessions of mouse and keyboard actions soon break (the
// subnet bits show 2) must come back as a short list that still breaks it on a fresh window.
void MonkeyTest::failureShrinksToShortestReproducer()
{
    const auto noTwoBits = [](const TSubnetForm &form) {
        return ui(form).SubnetBitsSpinEdit->text() == QStringLiteral("2") ? QStringLiteral("two subnet bits")
                                                                          : QString();
    };
    Outcome outcome;
    quint32 seed = 1;
    for (; seed <= 10 && outcome.passed; ++seed)
        outcome = runSession(seed, session(seed, SessionLength, false), false, noTwoBits);
    QVERIFY2(!outcome.passed, "no session showed two subnet bits");
    QVERIFY2(outcome.report.contains(QStringLiteral("seed %1 failed").arg(seed - 1)), qPrintable(outcome.report));
    QVERIFY2(outcome.shrunk.size() <= 3, qPrintable(outcome.report));
    QVERIFY2(outcome.report.contains(QStringLiteral("fails with: two subnet bits")), qPrintable(outcome.report));
}

QTEST_MAIN(MonkeyTest)
#include "test_monkey.moc"
