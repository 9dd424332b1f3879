// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The web edition's interface to the core: a few C functions the page calls. Text goes in as UTF-8
// in linear memory (vd_input() gives room for it) and every answer comes back as one JSON document
// (vd_output_size() gives its length), written with the core's JSON writers, so that the figures
// of a prefix are byte for byte the command line's "--json" element. A call that takes one text reads
// the whole input; one that takes several reads them separated by NUL bytes (the page refuses a
// text that holds one).
//
// The page holds no figures of its own: it shows what comes back here. One plan and one practice
// session are held here between calls, as the window holds them.
//
// Every answer is an object with "ok": true and the answer's members, or "ok": false with
// "message" (the core's English sentence), "position" (characters, from 1; 0 for the whole text)
// and "item" (a line or list item, from 1; 0 for none).

#include "facts.h"
#include "plan.h"
#include "plan_file.h"
#include "plan_operations.h"
#include "plan_share.h"
#include "practice.h"
#include "writers.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace veradine;

#define VD_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

std::string g_input;
std::string g_output;

// The NUL-separated texts of the input.
std::vector<std::string_view> inputParts(std::size_t size)
{
    std::vector<std::string_view> parts;
    std::string_view rest(g_input.data(), size < g_input.size() ? size : g_input.size());
    for (;;) {
        const std::size_t nul = rest.find('\0');
        parts.push_back(rest.substr(0, nul));
        if (nul == std::string_view::npos)
            break;
        rest.remove_prefix(nul + 1);
    }
    return parts;
}

// The input as one text (NUL bytes in it are the text's own, for the core to refuse).
std::string_view wholeInput(std::size_t size)
{
    return std::string_view(g_input.data(), size < g_input.size() ? size : g_input.size());
}

std::string_view part(const std::vector<std::string_view> &parts, std::size_t index)
{
    return index < parts.size() ? parts[index] : std::string_view();
}

// Writes one answer into g_output and returns where it starts.
template <class Write>
const char *answer(Write write)
{
    g_output.clear();
    {
        OutputBuffer out(OutputBuffer::appendTo(g_output), 16 * 1024);
        write(out);
    }
    return g_output.data();
}

void putError(OutputBuffer &out, const Error &error)
{
    JsonObject object(out);
    object.key("ok");
    out.put("false");
    object.string("message", error.message());
    object.number("position", static_cast<std::int64_t>(error.position));
    object.number("item", static_cast<std::int64_t>(error.item));
}

const char *errorAnswer(const Error &error)
{
    return answer([&](OutputBuffer &out) { putError(out, error); });
}

void putOk(JsonObject &object, OutputBuffer &out)
{
    object.key("ok");
    out.put("true");
}

void putBool(JsonObject &object, OutputBuffer &out, std::string_view key, bool value)
{
    object.key(key);
    out.put(value ? "true" : "false");
}

void putStrings(OutputBuffer &out, const std::vector<std::string> &values)
{
    out.put('[');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out.put(',');
        putJsonString(out, values[i]);
    }
    out.put(']');
}

// ---- The plan ----

Plan g_plan;
std::vector<Change> g_undo; // inverses, the last on top
std::vector<Change> g_redo;

// A block as the page names it ("10.20.0.0/24"), or why the text is none.
Result<Prefix> readBlock(std::string_view text)
{
    const Result<ParsedPrefix> parsed = parsePrefix(text, PrefixOptions{false, true});
    if (!parsed)
        return parsed.error();
    return parsed->prefix;
}

void putFields(JsonObject &object, OutputBuffer &out, const BlockFields &fields)
{
    object.string("name", fields.name);
    object.string("description", fields.description);
    object.string("colour", fields.colour);
    object.key("tags");
    putStrings(out, fields.tags);
    object.number("vlan", fields.vlan);
    object.string("status", statusKey(fields.status));
    object.number("split_length", fields.splitLength);
}

void putHosts(JsonObject &object, OutputBuffer &out, const Prefix &prefix)
{
    const HostFacts hosts = hostFacts(prefix, g_plan.hostRule());
    object.count("hosts", hosts.count);
    object.key("hosts_text"); // grouped in threes, as people read it
    out.put('"');
    putGrouped(out, hosts.count);
    out.put('"');
    object.string("addresses", addressCountText(prefix));
    if (hosts.count > 0) {
        object.string("first_host", toString(hosts.first));
        object.string("last_host", toString(hosts.last));
    }
}

// The rows of the tree under the block (or the roots, for none), blocks and free space in address
// order, each with its depth; a block's own rows follow it.
void putRows(OutputBuffer &out, const std::optional<Prefix> &block, int depth, bool &first)
{
    std::vector<Prefix> children = block ? g_plan.children(*block) : g_plan.roots();
    // A leaf is free as a whole (its own row says so); a block with blocks in it, or split equally
    // into more subnets than are held, lists the space its blocks leave.
    std::vector<Prefix> free;
    if (block && (!children.empty() || g_plan.find(*block)->splitLength != 0))
        free = g_plan.freeSpace(*block);
    std::size_t c = 0, f = 0;
    while (c < children.size() || f < free.size()) {
        const bool takeChild = f == free.size() || (c < children.size() && children[c] < free[f]);
        const Prefix prefix = takeChild ? children[c++] : free[f++];
        if (!first)
            out.put(",\n");
        first = false;
        {
            JsonObject row(out);
            row.string("prefix", toString(prefix));
            row.number("depth", depth);
            putBool(row, out, "free", !takeChild);
            if (takeChild) {
                putFields(row, out, *g_plan.find(prefix));
                putBool(row, out, "children", g_plan.hasChildren(prefix));
                putBool(row, out, "notes_lost_by_join", !fieldsLostByJoin(g_plan, prefix).empty());
                row.number("default_split", defaultSplitLength(prefix));
                row.number("length", prefix.length());
                row.number("bits", prefix.bits());
            }
            putHosts(row, out, prefix);
        }
        if (takeChild)
            putRows(out, prefix, depth + 1, first);
    }
}

const char *planAnswer()
{
    return answer([](OutputBuffer &out) {
        JsonObject object(out);
        putOk(object, out);
        object.string("name", g_plan.settings().name);
        object.string("description", g_plan.settings().description);
        object.string("host_rule", planRuleKey(g_plan.hostRule()));
        object.string("host_rule_name", planRuleName(g_plan.hostRule()));
        object.number("blocks", static_cast<std::int64_t>(g_plan.size()));
        object.number("undo", static_cast<std::int64_t>(g_undo.size()));
        object.number("redo", static_cast<std::int64_t>(g_redo.size()));
        object.key("rows");
        out.put("[\n");
        bool first = true;
        putRows(out, std::nullopt, 0, first);
        out.put("]");
    });
}

const char *replacePlan(Result<Plan> plan)
{
    if (!plan)
        return errorAnswer(plan.error());
    g_plan = std::move(plan.value());
    g_undo.clear();
    g_redo.clear();
    return planAnswer();
}

const char *applyChange(const Result<Change> &change)
{
    if (!change)
        return errorAnswer(change.error());
    Result<Change> inverse = apply(g_plan, change.value());
    if (!inverse)
        return errorAnswer(inverse.error());
    g_undo.push_back(std::move(inverse.value()));
    g_redo.clear();
    return planAnswer();
}

// ---- Practice ----

std::optional<practice::Session> g_session;

const char *verdictKey(practice::Verdict verdict)
{
    switch (verdict) {
    case practice::Verdict::Right:
        return "right";
    case practice::Verdict::Wrong:
        return "wrong";
    case practice::Verdict::Malformed:
        return "malformed";
    }
    return "wrong";
}

const char *outcomeKey(practice::Outcome outcome)
{
    switch (outcome) {
    case practice::Outcome::Open:
        return "open";
    case practice::Outcome::RightFirstTime:
        return "right_first_time";
    case practice::Outcome::RightAfterHelp:
        return "right_after_help";
    case practice::Outcome::Skipped:
        return "skipped";
    }
    return "open";
}

std::vector<std::string> answerTexts(const practice::Problem &problem)
{
    std::vector<std::string> answers;
    for (int i = 0; i < problem.partCount(); ++i)
        answers.push_back(problem.answerText(i));
    return answers;
}

void putProblem(JsonObject &object, OutputBuffer &out, const practice::Problem &problem, bool withAnswers)
{
    object.string("kind", practice::kindName(problem.kind()));
    object.number("kind_number", static_cast<int>(problem.kind()));
    object.string("text", problem.text());
    std::vector<std::string> labels;
    for (int i = 0; i < problem.partCount(); ++i)
        labels.push_back(problem.label(i));
    object.key("labels");
    putStrings(out, labels);
    if (withAnswers) {
        object.key("answers");
        putStrings(out, answerTexts(problem));
        object.key("working");
        putStrings(out, problem.working());
    }
}

const char *sessionAnswer(const std::vector<std::string> *working = nullptr, const practice::Check *check = nullptr,
                          const practice::Problem *skipped = nullptr)
{
    return answer([&](OutputBuffer &out) {
        const practice::Session &session = *g_session;
        JsonObject object(out);
        putOk(object, out);
        object.string("code", practice::codeText(session.code()));
        object.string("set", practice::setName(session.code().set));
        object.number("level", session.code().level);
        object.number("current", session.current());
        object.number("length", session.length());
        putBool(object, out, "finished", session.finished());
        const int index = session.finished() ? session.length() - 1 : session.current();
        const practice::ProblemRecord &record = session.record(index);
        object.string("outcome", outcomeKey(record.outcome));
        object.number("wrong_tries", record.wrongTries);
        const practice::Problem &problem = session.problem();
        // The answers are given once the problem is done with (right or skipped), never before.
        putProblem(object, out, problem, false);
        if (record.outcome != practice::Outcome::Open) {
            object.key("answers");
            putStrings(out, answerTexts(problem));
        }
        if (working != nullptr) {
            object.key("working");
            putStrings(out, *working);
        }
        if (check != nullptr) {
            object.key("check");
            JsonObject c(out);
            c.string("verdict", verdictKey(check->verdict));
            c.number("part", check->part);
            c.string("message", check->message);
            c.key("parts");
            out.put('[');
            for (std::size_t i = 0; i < check->parts.size(); ++i) {
                if (i > 0)
                    out.put(',');
                JsonObject p(out);
                p.string("verdict", verdictKey(check->parts[i].verdict));
                p.string("message", check->parts[i].message);
                p.number("position", static_cast<std::int64_t>(check->parts[i].position));
            }
            out.put(']');
        }
        const practice::Score score = session.score();
        object.key("score");
        {
            JsonObject s(out);
            s.number("right_first_time", score.rightFirstTime);
            s.number("right_after_help", score.rightAfterHelp);
            s.number("skipped", score.skipped);
            s.number("open", score.open);
        }
        object.key("outcomes");
        std::vector<std::string> outcomes;
        for (int i = 0; i < session.length(); ++i)
            outcomes.push_back(outcomeKey(session.record(i).outcome));
        putStrings(out, outcomes);
        object.string("summary", session.summary());
        if (skipped != nullptr) {
            object.key("skipped");
            JsonObject s(out);
            putProblem(s, out, *skipped, true);
        }
    });
}

Error noSession()
{
    return practice::parseCode("").error();
}

} // namespace

// ---- Memory ----

// Room for an input of size bytes; valid until the next call of vd_input().
VD_EXPORT(vd_input) char *vdInput(std::size_t size)
{
    g_input.resize(size);
    return g_input.data();
}

// The length of the last answer, in bytes.
VD_EXPORT(vd_output_size) std::size_t vdOutputSize()
{
    return g_output.size();
}

// ---- Any Prefix ----

// The facts of the prefix in the input: "machine" is the command line's --json element for it (the
// same bytes), "facts" what the window shows (key, label, text for people, value for machines),
// "copy" what Copy all copies. Host rule: 0 standard, 1 classic.
VD_EXPORT(vd_prefix) const char *vdPrefix(std::size_t size, int rule)
{
    const std::string_view text = wholeInput(size);
    const Result<ParsedPrefix> parsed = parsePrefix(text, PrefixOptions{true, false});
    if (!parsed)
        return errorAnswer(parsed.error());
    const HostRule hostRule = rule == 1 ? HostRule::Classic : HostRule::Standard;
    const PrefixFacts facts = prefixFacts(parsed->prefix, hostRule, parsed->source);
    std::string trimmedText(text);
    while (!trimmedText.empty() && (trimmedText.back() == ' ' || trimmedText.back() == '\t'))
        trimmedText.pop_back();
    while (!trimmedText.empty() && (trimmedText.front() == ' ' || trimmedText.front() == '\t'))
        trimmedText.erase(0, 1);
    return answer([&](OutputBuffer &out) {
        JsonObject object(out);
        putOk(object, out);
        object.key("machine");
        {
            JsonObject machine(out);
            machine.string("input", trimmedText);
            machine.string("length_source", lengthSourceKey(parsed->source));
            machine.facts(facts);
        }
        object.key("facts");
        out.put('[');
        bool first = true;
        for (const Fact &fact : facts.facts) {
            if (fact.text.empty())
                continue;
            if (!first)
                out.put(',');
            first = false;
            JsonObject row(out);
            row.string("key", fact.key);
            row.string("label", fact.label);
            row.string("text", fact.text);
            row.string("value", fact.value);
        }
        out.put(']');
        object.string("copy", factsCopyText(facts));
    });
}

// ---- The plan ----

// A new plan of one root (input: the prefix, the plan's name).
VD_EXPORT(vd_plan_new) const char *vdPlanNew(std::size_t size)
{
    const std::vector<std::string_view> parts = inputParts(size);
    const Result<Prefix> root = readBlock(part(parts, 0));
    if (!root)
        return errorAnswer(root.error());
    Plan plan;
    if (const Result<Change> settings = setSettings(plan, PlanSettings{std::string(part(parts, 1)), {}, {}}); settings)
        (void)apply(plan, settings.value());
    BlockFields fields;
    fields.status = BlockStatus::Container;
    const Result<Change> added = addBlock(plan, *root, fields);
    if (!added)
        return errorAnswer(added.error());
    (void)apply(plan, added.value());
    return replacePlan(std::move(plan));
}

// The plan a share code (or a link holding one) gives.
VD_EXPORT(vd_plan_open_code) const char *vdPlanOpenCode(std::size_t size)
{
    return replacePlan(planFromShareCode(wholeInput(size)));
}

// The plan a .veradine file's text gives.
VD_EXPORT(vd_plan_open_file) const char *vdPlanOpenFile(std::size_t size)
{
    return replacePlan(readPlanText(wholeInput(size)));
}

VD_EXPORT(vd_plan_view) const char *vdPlanView()
{
    return planAnswer();
}

// {"ok":true,"code":...}: the plan's share code.
VD_EXPORT(vd_plan_share) const char *vdPlanShare()
{
    return answer([](OutputBuffer &out) {
        JsonObject object(out);
        putOk(object, out);
        object.string("code", planShareCode(g_plan));
    });
}

// {"ok":true,"text":...}: the plan as a .veradine file.
VD_EXPORT(vd_plan_file) const char *vdPlanFile()
{
    return answer([](OutputBuffer &out) {
        JsonObject object(out);
        putOk(object, out);
        object.string("text", writePlanText(g_plan));
    });
}

// Splits the block (input: the prefix) to the length (0: the default step).
VD_EXPORT(vd_plan_split) const char *vdPlanSplit(std::size_t size, int length)
{
    const std::string_view text = wholeInput(size);
    const Result<Prefix> block = readBlock(text);
    if (!block)
        return errorAnswer(block.error());
    return applyChange(split(g_plan, *block, length > 0 ? length : defaultSplitLength(*block), SplitStep::AnyBit));
}

// Joins the block's subnets back into it; without dropNotes, a join that would drop notes is refused
// with the reason (the page asks, then calls again).
VD_EXPORT(vd_plan_join) const char *vdPlanJoin(std::size_t size, int dropNotes)
{
    const std::string_view text = wholeInput(size);
    const Result<Prefix> block = readBlock(text);
    if (!block)
        return errorAnswer(block.error());
    return applyChange(join(g_plan, *block, dropNotes != 0));
}

// A free prefix made a block (input: the prefix).
VD_EXPORT(vd_plan_add) const char *vdPlanAdd(std::size_t size)
{
    const std::string_view text = wholeInput(size);
    const Result<Prefix> block = readBlock(text);
    if (!block)
        return errorAnswer(block.error());
    BlockFields fields;
    if (const std::optional<Prefix> parent = g_plan.deepestHolding(*block))
        fields.colour = g_plan.find(*parent)->colour;
    return applyChange(addBlock(g_plan, *block, fields));
}

// New notes for a block (input: the prefix, name, description, VLAN (empty for none), status key,
// then each tag).
VD_EXPORT(vd_plan_notes) const char *vdPlanNotes(std::size_t size)
{
    const std::vector<std::string_view> parts = inputParts(size);
    const Result<Prefix> block = readBlock(part(parts, 0));
    if (!block)
        return errorAnswer(block.error());
    const BlockFields *current = g_plan.find(*block);
    if (current == nullptr)
        return applyChange(setFields(g_plan, *block, {})); // the core says why
    BlockFields fields = *current;
    fields.name = part(parts, 1);
    fields.description = part(parts, 2);
    const std::string_view vlan = part(parts, 3);
    std::uint32_t number = 0;
    for (const char ch : vlan) {
        if (ch < '0' || ch > '9' || number > 100000)
            return errorAnswer(Error(ErrorCode::BadVlan, 0, {std::string(vlan)}));
        number = number * 10 + static_cast<std::uint32_t>(ch - '0');
    }
    if (number > MaxVlan)
        return errorAnswer(Error(ErrorCode::BadVlan, 0, {std::string(vlan)}));
    fields.vlan = static_cast<std::uint16_t>(number);
    if (const std::optional<BlockStatus> status = statusFromKey(part(parts, 4)))
        fields.status = *status;
    fields.tags.clear();
    for (std::size_t i = 5; i < parts.size(); ++i)
        fields.tags.emplace_back(parts[i]);
    if (const std::optional<Error> fault = checkFields(fields))
        return errorAnswer(*fault);
    return applyChange(setFields(g_plan, *block, fields));
}

VD_EXPORT(vd_plan_undo) const char *vdPlanUndo()
{
    if (!g_undo.empty()) {
        Result<Change> inverse = apply(g_plan, std::move(g_undo.back()));
        g_undo.pop_back();
        if (inverse)
            g_redo.push_back(std::move(inverse.value()));
    }
    return planAnswer();
}

VD_EXPORT(vd_plan_redo) const char *vdPlanRedo()
{
    if (!g_redo.empty()) {
        Result<Change> inverse = apply(g_plan, std::move(g_redo.back()));
        g_redo.pop_back();
        if (inverse)
            g_undo.push_back(std::move(inverse.value()));
    }
    return planAnswer();
}

// ---- Practice ----

// A session of the code in the input (from problem `problem`, the earlier ones passed by).
VD_EXPORT(vd_practice_start) const char *vdPracticeStart(std::size_t size, int problem)
{
    const Result<practice::Code> code = practice::parseCode(wholeInput(size));
    if (!code)
        return errorAnswer(code.error());
    g_session.emplace(code.value());
    for (int i = 0; i < problem && !g_session->finished(); ++i)
        g_session->next();
    return sessionAnswer();
}

// A fresh code of the set (0 classful, 1 classless) and level.
VD_EXPORT(vd_practice_fresh) const char *vdPracticeFresh(int set, int level)
{
    const practice::Code code = practice::Code::fresh(set == 1 ? practice::Set::Classless : practice::Set::Classful,
                                                      level < 1 || level > 3 ? 1 : level);
    g_session.emplace(code);
    return sessionAnswer();
}

VD_EXPORT(vd_practice_state) const char *vdPracticeState()
{
    return g_session ? sessionAnswer() : errorAnswer(noSession());
}

// Checks the answers in the input (one per part).
VD_EXPORT(vd_practice_answer) const char *vdPracticeAnswer(std::size_t size)
{
    if (!g_session || g_session->finished())
        return errorAnswer(noSession());
    std::vector<std::string> answers;
    for (const std::string_view text : inputParts(size))
        answers.emplace_back(text);
    const practice::Check check = g_session->answer(answers);
    return sessionAnswer(nullptr, &check);
}

VD_EXPORT(vd_practice_working) const char *vdPracticeWorking()
{
    if (!g_session || g_session->finished())
        return errorAnswer(noSession());
    const std::vector<std::string> working = g_session->showWorking();
    return sessionAnswer(&working);
}

VD_EXPORT(vd_practice_skip) const char *vdPracticeSkip()
{
    if (!g_session || g_session->finished())
        return errorAnswer(noSession());
    const practice::Problem skipped = g_session->problem();
    g_session->skip();
    return sessionAnswer(nullptr, nullptr, &skipped);
}

VD_EXPORT(vd_practice_next) const char *vdPracticeNext()
{
    if (!g_session || g_session->finished())
        return errorAnswer(noSession());
    g_session->next();
    return sessionAnswer();
}

// Problem index of the code with its answers and working, as the desktop's problemAt() gives it.
VD_EXPORT(vd_practice_problem) const char *vdPracticeProblem(std::size_t size, int index)
{
    const Result<practice::Code> code = practice::parseCode(wholeInput(size));
    if (!code)
        return errorAnswer(code.error());
    const practice::Problem problem = practice::problemAt(code.value(), index);
    return answer([&](OutputBuffer &out) {
        JsonObject object(out);
        putOk(object, out);
        putProblem(object, out, problem, true);
    });
}
