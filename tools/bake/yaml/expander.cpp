/*
 * Expands a source file into one plain value by resolving its variables, conditions, loops and
 * includes. Expand opens a Session, and each use of a file gets a FileExpander of its own, which
 * shares only that session with the others. Produce is the heart: it hands on none, one or several
 * values for a node, and its callers decide whether these become list items, map entries or a
 * single value. Directives open a map's scope before its body is read, so the body sees what they
 * set. An error is given its place once, then one more line for each include on its way out.
 */
#include "bake/yaml/expander.h"

#include <functional>
#include <optional>

#include <fmt/format.h>

#include "bake/yaml/expression.h"
#include "bake/yaml/functions.h"

namespace zentrox::bake {
namespace {

// Turns an endless chain of includes into an error before the stack runs out. The first file has
// depth 0.
constexpr int kDeepestInclude = 40;

/// An error that already says where it happened.
class LocatedError : public BakeError {
public:
    using BakeError::BakeError;
};

/// What the files of one expansion share.
struct Session {
    SourceLibrary& library;
    std::string sourceSuffix;
    Scope globals{nullptr};
    // Every file that was read, each named once however often it is included.
    std::set<std::string> files = {};
};

// A map with any other key beside `splice` is ordinary data.
bool IsSplice(const Value& value) { return value.is_object() && value.size() == 1 && value.contains("splice"); }

/// What a loop variable runs through: 0 to n - 1 for a number, a list's elements, or a map's {key, value} pairs.
Value LoopItems(Value range) {
    if (range.is_number()) {
        return CallFunction("range", {0, range});
    }
    if (!range.is_object()) {
        // Lists pass through as they are. Of the other values, a lone string or boolean makes one
        // round and null makes none.
        return range;
    }
    Value pairs = Value::array();
    for (const auto& entry : range.items()) {
        pairs.push_back({{"key", entry.key()}, {"value", entry.value()}});
    }
    return pairs;
}

/// Expands one use of one file.
class FileExpander {
public:
    FileExpander(Session& session, const std::string& file, const Value& arguments, int depth)
        : _session(session), _file(file), _root(session.library.Parse(file)), _arguments(arguments), _depth(depth) {
        // Recorded as soon as the file is parsed, so a file whose `if` then fails still counts as
        // used.
        session.files.insert(file);
    }

    /// Nothing when the file's own `if` fails.
    std::optional<Value> Run() {
        if (_root.Find("for")) {
            Fail(_root, "'for' belongs in a list item or a map entry, not at the top of a file");
        }
        // A file that is not a map cannot declare parameters, so it sees only the globals.
        if (_root.type != SourceNode::Type::Map) {
            return ValueOf(_root, _session.globals);
        }
        Scope scope(&_session.globals);
        // Enter has to come first: it fills the scope that the body reads.
        return Enter(_root, scope) ? std::optional(MapBody(_root, scope)) : std::nullopt;
    }

private:
    using Receiver = std::function<void(Value, const Scope&)>;

    /// Hands `receive` each value that the node stands for: none if its `if` fails, several if it has a `for`.
    void Produce(const SourceNode& node, const Scope& scope, const Receiver& receive, size_t loopDepth = 0) {
        if (node.type != SourceNode::Type::Map) {
            receive(node.type == SourceNode::Type::List ? List(node, scope) : Scalar(node, node.scalar, scope), scope);
            return;
        }
        Scope inner(&scope);
        const SourceNode* loops = node.Find("for");
        if (loops && loops->type != SourceNode::Type::Map) {
            Fail(*loops, "'for' takes a map such as {i: 4}");
        }
        // Each call binds one loop and calls itself on the same node for the next, so {i: 2, j: 3}
        // gives six values with j running fastest. Only when all loops are bound is the `if`
        // tested, so it can filter single rounds by their variables.
        if (!loops || loopDepth == loops->children.size()) {
            if (Enter(node, inner)) {
                receive(MapBody(node, inner), inner);
            }
            return;
        }
        const SourceNode& loop = loops->children[loopDepth];
        int index = 0;
        // The range is read in the scope of the loops outside it, so a later loop may depend on an
        // earlier variable.
        for (Value& item : LoopItems(ValueOf(loop, scope))) {
            inner.Set(loop.key, std::move(item));
            inner.Set(loop.key + "_index", index++);
            Produce(node, inner, receive, loopDepth + 1);
        }
    }

    /// The one value of a node; a node with a `for` gives the list of its values.
    Value ValueOf(const SourceNode& node, const Scope& scope) {
        // A `for` gives a list even after one round or none, so the shape does not depend on the
        // count. Without one, a node whose `if` fails becomes null.
        Value values = Value::array();
        Produce(node, scope, [&](Value value, const Scope&) { values.push_back(std::move(value)); });
        if (node.Find("for")) {
            return values;
        }
        return values.empty() ? Value() : std::move(values[0]);
    }

    Value Scalar(const SourceNode& place, const Value& scalar, const Scope& scope) const {
        // Numbers, booleans and text without a `$` keep their value and type.
        if (!scalar.is_string() || scalar.get_ref<const std::string&>().find('$') == std::string::npos) {
            return scalar;
        }
        try {
            return Substitute(scalar.get_ref<const std::string&>(), scope);
        } catch (const BakeError& error) {
            Fail(place, error.what());
        }
    }

    Value List(const SourceNode& node, const Scope& scope) {
        Value list = Value::array();
        for (const SourceNode& child : node.children) {
            Produce(child, scope, [&](Value value, const Scope&) {
                if (!IsSplice(value)) {
                    list.push_back(std::move(value));
                    return;
                }
                Value& items = value["splice"];
                // A map is spliced into a list as one element; looping over it directly would add
                // its values without their keys.
                if (items.is_object()) {
                    items = Value::array({items});
                }
                for (Value& item : items) {
                    list.push_back(std::move(item));
                }
            });
        }
        return list;
    }

    /// Runs a map's `params`, `let` and `if` in the order written. False when the map is to be left out.
    bool Enter(const SourceNode& node, Scope& scope) {
        // A failed `if` stops the walk, so a `let` written after it is never evaluated and may
        // rely on the condition. `params` counts only at the top of a file.
        for (const SourceNode& child : node.children) {
            if (child.key == "params" && &node == &_root) {
                BindParameters(child, scope);
            } else if (child.key == "let") {
                BindVariables(child, scope);
            } else if (child.key == "if" && !IsTrue(ValueOf(child, scope))) {
                return false;
            }
        }
        return true;
    }

    void BindParameters(const SourceNode& parameters, Scope& scope) {
        for (const SourceNode& parameter : parameters.children) {
            const auto given = _arguments.find(parameter.key);
            if (given == _arguments.end()) {
                // Defaults are evaluated in order and in the same scope, so one may use the
                // parameters before it.
                scope.Set(parameter.key, ValueOf(parameter, scope));
                continue;
            }
            // A map argument is laid over the default, so the caller names only what differs: {b:
            // 3} over {a: 1, b: 2} gives {a: 1, b: 3}. Any other argument replaces the default,
            // which is then not even evaluated.
            Value value = given->is_object() ? ValueOf(parameter, scope) : Value();
            MergeOver(value, *given);
            scope.Set(parameter.key, std::move(value));
        }
    }

    void BindVariables(const SourceNode& variables, Scope& scope) {
        for (const SourceNode& variable : variables.children) {
            if (variable.key == "include") {
                // An `include` inside a `let` turns each entry of the included map into a
                // variable, and a `with` beside it carries the arguments.
                const Value included = Included(variables, scope);
                for (const auto& entry : included.items()) {
                    scope.Set(entry.key(), entry.value());
                }
            } else if (variable.key != "with") {
                scope.Set(variable.key, ValueOf(variable, scope));
            }
        }
    }

    bool IsDirective(const SourceNode& map, const std::string& key) const {
        // `with` is special only next to an `include`, and `params` only at the top of the file;
        // elsewhere both are ordinary keys.
        return key == "include" || key == "let" || key == "if" || key == "for" ||
               (key == "with" && map.Find("include")) || (key == "params" && &map == &_root);
    }

    Value MapBody(const SourceNode& node, const Scope& scope) {
        // `yield` stands for the whole map: its value is returned and the other entries are not
        // evaluated.
        if (const SourceNode* yielded = node.Find("yield")) {
            return ValueOf(*yielded, scope);
        }
        Value local = Value::object();
        for (const SourceNode& child : node.children) {
            if (!IsDirective(node, child.key)) {
                AddEntries(local, child, scope);
            }
        }
        if (!node.Find("include")) {
            return local;
        }

        Value base = Included(node, scope);
        // An empty map is not merged over what was included, because it would replace an included
        // list or scalar. If nothing was included, the result is an empty map rather than null.
        if (!local.empty() || base.is_null()) {
            MergeOver(base, std::move(local));
        }
        return base;
    }

    void AddEntries(Value& map, const SourceNode& child, const Scope& scope) {
        const bool hasFixedKey = child.key.find('$') == std::string::npos;
        // Under a fixed key, a `for` gives one list. With a `$` in the key, or with a `splice`,
        // each round adds entries of its own.
        if (hasFixedKey && child.Find("for") && !child.Find("splice")) {
            map[child.key] = ValueOf(child, scope);
            return;
        }
        Produce(child, scope, [&](Value value, const Scope& inner) {
            if (IsSplice(value) && value["splice"].is_object()) {
                // The spliced entries take the place of the child's own key, and they overwrite
                // entries of the same name that came earlier.
                map.update(value["splice"]);
                return;
            }
            // The key is read in the scope of the round that made the value, so it can use the
            // loop's variables.
            const std::string key = hasFixedKey ? child.key : ToText(Scalar(child, child.key, inner));
            if (map.contains(key)) {
                Fail(child, fmt::format("the key '{}' is produced twice", key));
            }
            map[key] = std::move(value);
        });
    }

    /// Everything that a map includes, merged in order.
    Value Included(const SourceNode& map, const Scope& scope) {
        const SourceNode& include = *map.Find("include");
        const Value arguments = map.Find("with") ? ValueOf(*map.Find("with"), scope) : Value();
        // Each included file strikes its own parameters off this copy. Whatever remains was asked
        // for by nobody, which catches a misspelt argument.
        Value unclaimed = arguments.is_object() ? arguments : Value::object();

        Value merged;
        for (Value& item : CallFunction("concat", Value::array({ValueOf(include, scope)}))) {
            // Text names a file; any other value is merged as it stands.
            Value layer = item.is_string() ? IncludeFile(include, item, arguments, unclaimed) : std::move(item);
            // A file left out by its `if` gives null, and merging that would wipe out the layers
            // before it.
            if (!layer.is_null()) {
                MergeOver(merged, std::move(layer));
            }
        }
        if (!unclaimed.empty()) {
            Fail(*map.Find("with"), fmt::format("no included file has the parameter '{}'", unclaimed.begin().key()));
        }
        return merged;
    }

    Value IncludeFile(const SourceNode& place, const std::string& id, const Value& arguments, Value& unclaimed) {
        if (_depth == kDeepestInclude) {
            Fail(place, fmt::format("'{}' includes itself without end", id));
        }
        try {
            const std::string file = _session.library.FindInclude(id, _session.sourceSuffix);
            if (file.empty()) {
                throw BakeError(fmt::format("there is no file '{}' to include", id));
            }
            FileExpander included(_session, file, arguments, _depth + 1);
            // Parameters are claimed before the file runs, so arguments for a file that its `if`
            // leaves out do not count as unknown.
            if (const SourceNode* parameters = included._root.Find("params")) {
                for (const SourceNode& parameter : parameters->children) {
                    unclaimed.erase(parameter.key);
                }
            }

            // Another asset's place in a bundle is its own; only a part can hand one down.
            Value value = included.Run().value_or(Value());
            if (value.is_object() && !file.ends_with(".part.yaml")) {
                value.erase("bundle");
                value.erase("asset");
            }
            return value;
        } catch (const LocatedError& error) {
            // This handler has to stand before the one for BakeError, its base class, which would
            // place the error a second time. A step equal to the last one is not repeated, so a
            // file that includes itself does not fill the message with forty identical lines.
            const std::string step = fmt::format("\n    included from {}", Location(place));
            const std::string message = error.what();
            throw LocatedError(message.ends_with(step) ? message : message + step);
        } catch (const BakeError& error) {
            // An error without a place, such as a missing file, is pinned to the include that
            // asked for it.
            Fail(place, error.what());
        }
    }

    std::string Location(const SourceNode& node) const {
        return fmt::format("{}:{}", (_session.library.folder() / _file).string(), node.line);
    }

    [[noreturn]] void Fail(const SourceNode& node, const std::string& problem) const {
        throw LocatedError(fmt::format("{}: {}", Location(node), problem));
    }

    Session& _session;
    // The name and the arguments are references, so the caller must keep both alive for as long as
    // the expander runs.
    const std::string& _file;
    const SourceNode& _root;
    const Value& _arguments;
    int _depth;
};

}  // namespace

void MergeOver(Value& base, Value local) {
    // Only two maps are merged key by key. Lists and scalars are replaced whole, so a local list
    // does not extend the one in `base`.
    if (!base.is_object() || !local.is_object()) {
        base = std::move(local);
        return;
    }
    for (auto& entry : local.items()) {
        // Null removes an inherited entry: {b: null} over {a: 1, b: 2} leaves {a: 1}. Where there
        // is nothing to remove, the null is stored.
        if (entry.value().is_null() && base.contains(entry.key())) {
            base.erase(entry.key());
        } else {
            MergeOver(base[entry.key()], std::move(entry.value()));
        }
    }
}

Expansion Expand(SourceLibrary& library, const std::string& file) {
    const std::string id = IdOf(file);
    Session session{.library = library, .sourceSuffix = file.substr(id.size())};
    // Included files see the same globals, so `source` names the file that the expansion began
    // with, not the one being read.
    session.globals.Set("source", id);

    const Value noArguments;
    // A first file whose own `if` fails expands to null.
    Value value = FileExpander(session, file, noArguments, 0).Run().value_or(Value());
    return {std::move(value), std::move(session.files)};
}

}  // namespace zentrox::bake
