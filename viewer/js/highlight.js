// Marks every occurrence of a query on the page, ignoring letter case, also where an
// occurrence runs across inline elements; white space matches as the page shows it. Each
// mark is built from DOM nodes, so the text is never parsed as markup. Returns the number
// of occurrences.
(function (query) {
    'use strict';
    var MARK_STYLE = 'color: #FFFFFF; background: #0066CC;';
    var SPACE = '[ \\t\\n\\r\\f\\u00a0]+';
    var body = document.body;
    if (!body || !query)
        return 0;

    // The query as a pattern: its letters literally, each run of blanks as any blanks.
    var words = query.toLowerCase().split(/[ \t\n\r\f\u00a0]+/).filter(function (w) { return w; });
    if (!words.length)
        return 0;
    var pattern = words.map(function (w) {
        return w.replace(/[.*+?^${}()|[\]\\\/]/g, '\\$&');
    }).join(SPACE);
    var re = new RegExp(pattern, 'g');

    // Block elements by name: asking the style of every element would cost more than the
    // whole marking.
    var blocks = {P: 1, DIV: 1, H1: 1, H2: 1, H3: 1, H4: 1, H5: 1, H6: 1, UL: 1, OL: 1, LI: 1,
                  DL: 1, DT: 1, DD: 1, TABLE: 1, TR: 1, TD: 1, TH: 1, CAPTION: 1, THEAD: 1,
                  TBODY: 1, TFOOT: 1, BLOCKQUOTE: 1, PRE: 1, ADDRESS: 1, CENTER: 1, FORM: 1,
                  FIELDSET: 1, LEGEND: 1, HR: 1, SECTION: 1, ARTICLE: 1, HEADER: 1, FOOTER: 1,
                  NAV: 1, ASIDE: 1, MAIN: 1, FIGURE: 1, FIGCAPTION: 1, DETAILS: 1, SUMMARY: 1,
                  BODY: 1};
    var skip = {SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1, TEXTAREA: 1, SELECT: 1, OPTION: 1};
    var nearestBlock = function (el) {
        while (el && el !== body && !blocks[el.tagName])
            el = el.parentElement;
        return el || body;
    };

    // The text nodes joined; text of different blocks, and text on either side of a line
    // break, is kept apart by a character that no query holds.
    var segments = [];
    var parts = [];
    var length = 0;
    var lastBlock = null;
    var visit = function (n) {
        var block = nearestBlock(n.parentElement);
        if (block !== lastBlock && length) {
            parts.push('\u0000');
            length += 1;
        }
        lastBlock = block;
        var data = n.data;
        var low = data.toLowerCase();
        if (low.length !== data.length) {
            // Keep one character for one: a letter whose small form is longer stays as it is.
            low = '';
            for (var k = 0; k < data.length; ++k) {
                var l = data.charAt(k).toLowerCase();
                low += l.length === 1 ? l : data.charAt(k);
            }
        }
        segments.push({node: n, start: length});
        parts.push(low);
        length += low.length;
    };
    // Depth first through the body, without the elements whose content is not shown.
    var n = body.firstChild;
    while (n) {
        var down = null;
        if (n.nodeType === 3) {
            visit(n);
        } else if (n.nodeType === 1) {
            if (n.tagName === 'BR')
                lastBlock = null;
            else if (!skip[n.tagName])
                down = n.firstChild;
        }
        if (down) {
            n = down;
            continue;
        }
        while (n && n !== body && !n.nextSibling)
            n = n.parentNode;
        n = n && n !== body ? n.nextSibling : null;
    }
    var text = parts.join('');

    var matches = [];
    for (var m = re.exec(text); m; m = re.exec(text)) {
        matches.push([m.index, m.index + m[0].length]);
        if (!m[0].length)
            re.lastIndex += 1;
    }

    var segmentAt = function (offset) {
        var lo = 0, hi = segments.length - 1;
        while (lo < hi) {
            var mid = (lo + hi + 1) >> 1;
            if (segments[mid].start <= offset)
                lo = mid;
            else
                hi = mid - 1;
        }
        return lo;
    };

    var wrap = function (n, from, to) {
        var middle = from > 0 ? n.splitText(from) : n;
        if (to - from < middle.data.length)
            middle.splitText(to - from);
        var span = document.createElement('span');
        span.setAttribute('style', MARK_STYLE);
        middle.parentNode.replaceChild(span, middle);
        span.appendChild(middle);
        return span;
    };

    // From the last occurrence back, so that offsets still to be used stay valid.
    var first = null;
    for (var i = matches.length - 1; i >= 0; --i) {
        var s = matches[i][0], e = matches[i][1];
        var pieces = [];
        for (var j = segmentAt(s); j < segments.length && segments[j].start < e; ++j) {
            var seg = segments[j];
            var from = Math.max(s, seg.start) - seg.start;
            var to = Math.min(e, seg.start + seg.node.data.length) - seg.start;
            if (to > from)
                pieces.push([seg.node, from, to]);
        }
        for (var p = pieces.length - 1; p >= 0; --p)
            first = wrap(pieces[p][0], pieces[p][1], pieces[p][2]);
    }
    // The scroll waits for the next task: its layout then serves the first paint as well,
    // and the page answers at once.
    if (first)
        setTimeout(function () { first.scrollIntoView(true); }, 0);
    return matches.length;
})
