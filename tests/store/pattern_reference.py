#!/usr/bin/env python3
"""Random patterns and texts with the answers of Python's backtracking engine.

Each pattern is built as a tree and written twice: in MIRUKA's pattern language and
as a Python regular expression with the same meaning (groups become (?:...), a
quantifier after a quantifier gets its own group, "^" and a final "$" become \\A and
\\Z around the whole pattern, "." matches line ends too). Every output line holds
the pattern and the text as cp932 hex, then the byte column, character column, byte
length and character length of Python's first match, or "-" when there is none.

Python's engine takes exponential time on some nested repetitions; a pattern that it
does not answer within a tenth of a second is left out (the count goes to stderr).

usage: pattern_reference.py [COUNT [SEED]]
"""
import multiprocessing
import random
import re
import sys

LETTERS = "abc"
# 鯵 ends in the byte of ｱ, ヂ in the byte of a, and 亜 in a byte that could begin a
# pair: bytes of a character in the middle of others, which the matcher must not take
# for that character.
RARE = ["あ", "ｱ", "\r", "\n", ".", "鯵", "ヂ", "亜"]


class Gen:
    def __init__(self, rnd):
        self.r = rnd

    def char(self):
        if self.r.random() < 0.12:
            return self.r.choice(RARE)
        return self.r.choice(LETTERS)

    def literal(self):
        c = self.char()
        if c == ".":
            return ("\\.", "\\.")
        if c == "\r":
            return ("\\r", "\\r")
        if c == "\n":
            return ("\\n", "\\n")
        return (c, re.escape(c))

    def klass(self):
        negated = self.r.random() < 0.3
        ours, py = [], []
        for _ in range(self.r.randint(0, 3)):
            if self.r.random() < 0.35:
                lo, hi = sorted(self.r.sample("abcd", 2))
                first, last = (hi, lo) if self.r.random() < 0.5 else (lo, hi)
                ours.append(first + "-" + last)
                py.append(lo + "-" + hi)
            else:
                c = self.r.choice(LETTERS + "あｱ")
                ours.append(c)
                py.append(re.escape(c))
        body = "".join(ours)
        if not py:
            return ("[^]" if negated else "[]", "(?s:.)" if negated else "(?!)")
        return ("[" + ("^" if negated else "") + body + "]",
                "[" + ("^" if negated else "") + "".join(py) + "]")

    def element(self, depth):
        roll = self.r.random()
        if roll < 0.45 or depth >= 3:
            atom = self.literal() if self.r.random() < 0.8 else (".", ".")
            quantified = False
        elif roll < 0.6:
            atom = self.klass()
            quantified = False
        else:
            ours, py = self.alternatives(depth + 1)
            atom = ("(" + ours + ")", "(?:" + py + ")")
            quantified = False
        ours, py = atom
        for _ in range(2):
            if self.r.random() >= 0.4:
                break
            op = self.r.choice("*+?")
            if quantified:
                py = "(?:" + py + ")"
            ours += op
            py += op
            quantified = True
        return ours, py

    def sequence(self, depth, allow_empty):
        n = self.r.randint(0 if allow_empty else 1, 3)
        parts = [self.element(depth) for _ in range(n)]
        return "".join(p[0] for p in parts), "".join(p[1] for p in parts)

    def alternatives(self, depth):
        # Only the last alternative may be empty: a leading or doubled bar is skipped.
        count = self.r.choice([1, 1, 1, 2, 2, 3])
        alts = [self.sequence(depth, allow_empty=(i == count - 1 and count > 1))
                for i in range(count)]
        return "|".join(a[0] for a in alts), "|".join(a[1] for a in alts)

    def pattern(self):
        ours, py = self.alternatives(0)
        anchored = self.r.random() < 0.15
        ends = self.r.random() < 0.15
        if ends:
            ours += "$"
            py += "\\Z"
        if anchored:
            ours = "^" + ours
            py = "\\A(?:" + py + ")"
        return ours, py

    def text(self):
        return "".join(self.char() for _ in range(self.r.randint(0, 8)))


def spans(job):
    py, texts = job
    compiled = re.compile(py, re.DOTALL)
    return [None if m is None else m.span() for m in map(compiled.search, texts)]


def worker(conn):
    while True:
        job = conn.recv()
        if job is None:
            return
        conn.send(spans(job))


class Reference:
    """Python's answers, from a worker process that is replaced when it takes too long."""

    def __init__(self):
        self.start()

    def start(self):
        self.conn, child = multiprocessing.Pipe()
        self.proc = multiprocessing.Process(target=worker, args=(child,), daemon=True)
        self.proc.start()

    def ask(self, job):
        self.conn.send(job)
        if self.conn.poll(0.1):
            return self.conn.recv()
        self.proc.kill()
        self.proc.join()
        self.start()
        return None

    def close(self):
        self.conn.send(None)
        self.proc.join()


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 3000
    seed = int(sys.argv[2]) if len(sys.argv) > 2 else 1997
    gen = Gen(random.Random(seed))
    reference = Reference()
    out = []
    skipped = 0
    for _ in range(count):
        ours, py = gen.pattern()
        texts = [gen.text() for _ in range(3)]
        answers = reference.ask((py, texts))
        if answers is None:
            skipped += 1
            continue
        for text, span in zip(texts, answers):
            fields = [ours.encode("cp932").hex() or "-", text.encode("cp932").hex() or "-"]
            if span is None:
                fields.append("-")
            else:
                s, e = span
                fields += [str(len(text[:s].encode("cp932"))), str(s),
                           str(len(text[s:e].encode("cp932"))), str(e - s)]
            out.append(" ".join(fields))
    reference.close()
    sys.stdout.write("\n".join(out) + "\n")
    sys.stderr.write("skipped %d of %d patterns\n" % (skipped, count))


if __name__ == "__main__":
    main()
