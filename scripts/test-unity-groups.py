#!/usr/bin/env python3
"""Groups each test binary's files into unity batches whose namespace-level names do not clash.

Test files keep their fixtures and helpers in anonymous namespaces, under names that other test
files of the same binary use too (`Fixture`, `press`, `icon_id`): two such files cannot share a
translation unit. This reads the names each file declares at namespace level (classes, functions,
variables, aliases, macros) and puts files together only when no name is shared, at most
`batch` files a group.

Usage: test-unity-groups.py <output.cmake> <batch> <target> <file>... [-- <target> <file>...]
Writes one `set_property(SOURCE ...)` line per grouped file; a file that shares a name with every
open group starts a new one.
"""
import re
import sys

KEYWORDS = {
    "if", "for", "while", "switch", "return", "sizeof", "decltype", "static_assert", "operator",
    "alignas", "noexcept", "requires", "template", "typename", "const", "constexpr", "static",
    "inline", "extern", "auto", "void", "int", "bool", "char", "unsigned", "long", "short",
    "double", "float", "struct", "class", "enum", "union", "namespace", "using", "typedef",
    "TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_SUITE", "INSTANTIATE_TEST_SUITE_P",
    "TYPED_TEST_P", "REGISTER_TYPED_TEST_SUITE_P", "INSTANTIATE_TYPED_TEST_SUITE_P",
    "GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST", "MOCK_METHOD", "final", "override",
}
IDENT = re.compile(r"[A-Za-z_]\w*")


def strip_comments_and_strings(text):
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            i = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                out.append('""')
                i = n if end < 0 else end + len(m.group(1)) + 2
            else:
                out.append(c)
                i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def declared_name(statement):
    """The name a namespace-level statement declares, or None."""
    s = " ".join(statement.split())
    if not s or s.startswith(("TEST", "INSTANTIATE_", "TYPED_TEST", "REGISTER_", "GTEST_")):
        return None
    if s.startswith("namespace") or s.startswith("extern \"C\""):
        return None
    # "using namespace x;" and "using x::y;" may be repeated in one scope.
    if s.startswith("using") and "=" not in s:
        return None
    s = re.sub(r"^template\s*<.*?>\s*", "", s)
    m = re.match(r"(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)", s)
    if m:
        return m.group(1)
    m = re.match(r"using\s+(\w+)\s*=", s)
    if m:
        return m.group(1)
    m = re.match(r"typedef\s+.*?(\w+)\s*;?$", s)
    if m:
        return m.group(1)
    # A function or a variable: the last name before the first "(", "=", "[" or "{".
    head = re.split(r"[(=\[{;]", s, maxsplit=1)[0]
    if "operator" in head:
        return "operator" + s.split("operator", 1)[1].split("(")[0].strip()
    names = [x for x in IDENT.findall(head) if x not in KEYWORDS]
    return names[-1] if names else None


def names_of(path):
    text = open(path, encoding="utf-8", errors="replace").read()
    names = set(re.findall(r"^\s*#\s*define\s+(\w+)", text, re.M))
    body = strip_comments_and_strings(text)
    body = re.sub(r"^\s*#.*?(?<!\\)$", "", body, flags=re.M)
    stack = []  # True for a brace that opened a namespace (or extern "C")
    statement = []
    for token in re.finditer(r"[{};]|[^{};]+", body):
        t = token.group(0)
        at_namespace_level = all(stack)
        if t == "{":
            text_so_far = "".join(statement)
            opens_namespace = bool(re.search(r"(^|\s)namespace(\s+[\w:]+)?\s*$", text_so_far)) or \
                text_so_far.strip().endswith('extern ""')
            if at_namespace_level and not opens_namespace:
                name = declared_name(text_so_far)
                if name:
                    names.add(name)
            stack.append(opens_namespace)
            statement = []
        elif t == "}":
            if stack:
                stack.pop()
            statement = []
        elif t == ";":
            if at_namespace_level:
                name = declared_name("".join(statement))
                if name:
                    names.add(name)
            statement = []
        else:
            statement.append(t)
    return names


def group(files, batch):
    groups = []  # [names, [files]]
    for path in files:
        names = names_of(path)
        for g in groups:
            if len(g[1]) < batch and not (g[0] & names):
                g[0] |= names
                g[1].append(path)
                break
        else:
            groups.append([set(names), [path]])
    return [g[1] for g in groups]


def main():
    out, batch = sys.argv[1], int(sys.argv[2])
    args = sys.argv[3:]
    targets = []
    while args:
        cut = args.index("--") if "--" in args else len(args)
        # A file listed twice is still one source of its target.
        targets.append((args[0], list(dict.fromkeys(args[1:cut]))))
        args = args[cut + 1:]
    lines = []
    for target, files in targets:
        for number, members in enumerate(group(files, batch)):
            if len(members) < 2:
                continue
            for path in members:
                lines.append(f'set_property(SOURCE "{path}" TARGET_DIRECTORY {target} '
                             f'PROPERTY UNITY_GROUP {target}_{number})')
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
