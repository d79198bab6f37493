/*
 * Lectern sample book tooltip helper
 *
 * Copyright (c) Lectern contributors
 *
 * Permission is hereby granted, free of charge, to any person obtaining a copy
 * of this software and associated documentation files (the "Software"), to deal
 * in the Software without restriction, including without limitation the rights
 * to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
 * copies of the Software, and to permit persons to whom the Software is
 * furnished to do so, subject to the following conditions:
 *
 * The above copyright notice and this permission notice shall be included in
 * all copies or substantial portions of the Software.
 *
 * THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
 * IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
 * FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
 * AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
 * LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
 * OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
 * SOFTWARE.
 *
 * Usage: include this file in a page and give any element a data-tip
 * attribute, e.g. <span data-tip="binary digit">bit</span>, then call
 * LecternTip.attach(document) once the page has loaded.  Plain ES5, no
 * dependencies.  No page of the sample book includes it.
 */
(function (global) {
    "use strict";

    var OFFSET_X = 12;
    var OFFSET_Y = 16;
    var SHOW_DELAY_MS = 250;

    var box = null;
    var timer = null;
    var current = null;

    function createBox(doc) {
        var el = doc.createElement("div");
        el.className = "lectern-tip";
        el.setAttribute("role", "tooltip");
        el.style.position = "absolute";
        el.style.zIndex = "1000";
        el.style.maxWidth = "320px";
        el.style.padding = "4px 8px";
        el.style.border = "1px solid #8eaadb";
        el.style.background = "#fffbe6";
        el.style.color = "#222";
        el.style.font = "12px sans-serif";
        el.style.boxShadow = "2px 2px 4px rgba(0, 0, 0, 0.25)";
        el.style.display = "none";
        doc.body.appendChild(el);
        return el;
    }

    function tipText(el) {
        while (el && el.getAttribute) {
            var text = el.getAttribute("data-tip");
            if (text) {
                return { target: el, text: text };
            }
            el = el.parentNode;
        }
        return null;
    }

    function place(doc, x, y) {
        var view = doc.documentElement;
        var left = x + OFFSET_X;
        var top = y + OFFSET_Y;
        var right = (view.scrollLeft || doc.body.scrollLeft) + view.clientWidth;
        if (left + box.offsetWidth > right) {
            left = Math.max(0, right - box.offsetWidth - 4);
        }
        box.style.left = left + "px";
        box.style.top = top + "px";
    }

    function hide() {
        if (timer !== null) {
            clearTimeout(timer);
            timer = null;
        }
        current = null;
        if (box) {
            box.style.display = "none";
        }
    }

    function onOver(doc, event) {
        var found = tipText(event.target || event.srcElement);
        if (!found) {
            hide();
            return;
        }
        if (found.target === current) {
            return;
        }
        hide();
        current = found.target;
        var x = event.pageX;
        var y = event.pageY;
        timer = setTimeout(function () {
            timer = null;
            if (!box) {
                box = createBox(doc);
            }
            box.textContent = found.text;
            box.style.display = "block";
            place(doc, x, y);
        }, SHOW_DELAY_MS);
    }

    function listen(target, type, handler) {
        if (target.addEventListener) {
            target.addEventListener(type, handler, false);
        } else if (target.attachEvent) {
            target.attachEvent("on" + type, handler);
        }
    }

    var LecternTip = {
        /* Start showing tooltips for elements with data-tip inside doc. */
        attach: function (doc) {
            doc = doc || global.document;
            listen(doc, "mouseover", function (e) { onOver(doc, e || global.event); });
            listen(doc, "mouseout", function (e) {
                e = e || global.event;
                var to = e.relatedTarget || e.toElement;
                if (!to || !tipText(to)) {
                    hide();
                }
            });
            listen(doc, "keydown", function (e) {
                e = e || global.event;
                if ((e.keyCode || e.which) === 27) {
                    hide();
                }
            });
        },
        /* Hide the tooltip now, e.g. before the page scrolls away. */
        hide: hide
    };

    global.LecternTip = LecternTip;
}(this));
