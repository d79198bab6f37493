// Marks every occurrence of a query on the page, ignoring letter case, also where an
// occurrence runs across inline elements. Each mark is built from DOM nodes, so the text
// is never parsed as markup. Returns the number of occurrences.
(function (query) {
    'use strict';
    var MARK_STYLE = 'color: #FFFFFF; background: #0066CC;';
    var body = document.body;
    if (!body || !query)
        return 0;
    var isSpace = function (c) {
        return c === ' ' || c === '\t' || c === '\n' || c === '\r' || c === '\f' || c === '\u00a0';
    };
    var lower = function (c) {
        var l = c.toLocaleLowerCase('ru');
        return l.length === 1 ? l : c;
    };
    var q = '';
    for (var k = 0; k < query.length; ++k) {
        var qc = query.charAt(k);
        if (isSpace(qc)) {
            if (q.length && q.charAt(q.length - 1) !== ' ')
                q += ' ';
        } else {
            q += lower(qc);
        }
    }
    q = q.replace(/ +$/, '');
    if (!q)
        return 0;

    var skip = {SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1, TEXTAREA: 1, SELECT: 1, OPTION: 1};
    var blockOf = new Map();
    var nearestBlock = function (el) {
        var start = el;
        while (el && el !== body) {
            var cached = blockOf.get(el);
            if (cached !== undefined)
                return cached;
            var display = window.getComputedStyle(el).display;
            if (display && display.indexOf('inline') !== 0 && display !== 'contents')
                break;
            el = el.parentElement;
        }
        var block = el || body;
        blockOf.set(start, block);
        return block;
    };

    // The page's text as shown, flattened: one entry per character kept.
    var text = '';
    var nodeAt = [];
    var offsetAt = [];
    var nodes = [];
    var lastBlock = null;
    var walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT, {
        acceptNode: function (n) {
            for (var p = n.parentElement; p && p !== body; p = p.parentElement)
                if (skip[p.tagName])
                    return NodeFilter.FILTER_REJECT;
            return NodeFilter.FILTER_ACCEPT;
        }
    });
    for (var node = walker.nextNode(); node; node = walker.nextNode()) {
        var block = nearestBlock(node.parentElement);
        if (block !== lastBlock && text.length) {
            text += '\n';
            nodeAt.push(-1);
            offsetAt.push(-1);
        }
        lastBlock = block;
        var index = nodes.length;
        nodes.push(node);
        var data = node.data;
        for (var i = 0; i < data.length; ++i) {
            var c = data.charAt(i);
            if (isSpace(c)) {
                var last = text.charAt(text.length - 1);
                if (last === ' ' || last === '\n' || text.length === 0)
                    continue;
                c = ' ';
            } else {
                c = lower(c);
            }
            text += c;
            nodeAt.push(index);
            offsetAt.push(i);
        }
    }

    var matches = [];
    for (var at = text.indexOf(q); at >= 0; at = text.indexOf(q, at + q.length))
        matches.push(at);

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
    for (var m = matches.length - 1; m >= 0; --m) {
        var pieces = [];
        for (var j = matches[m]; j < matches[m] + q.length; ++j) {
            var ni = nodeAt[j];
            if (ni < 0)
                continue;
            var piece = pieces[pieces.length - 1];
            if (piece && piece.node === ni)
                piece.to = offsetAt[j] + 1;
            else
                pieces.push({node: ni, from: offsetAt[j], to: offsetAt[j] + 1});
        }
        for (var p = pieces.length - 1; p >= 0; --p)
            first = wrap(nodes[pieces[p].node], pieces[p].from, pieces[p].to);
    }
    if (first)
        first.scrollIntoView(true);
    return matches.length;
})
