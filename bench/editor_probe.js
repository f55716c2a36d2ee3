// The timing probe that the editor benchmarks put into the page (editor_typing.mjs in Chromium,
// editor_typing_window.py in the real window); the page itself knows nothing of it.
//
// Every clock stops at the frame that follows the change: a message posted from a
// requestAnimationFrame callback arrives once that frame's style, layout and paint are done.
// - keys: for each input event in the quote's Title field, the time from the event to that frame;
// - keyWork: of that, the page's own work: until the event has passed the page's handlers (React
//   draws an input's change within the event); the rest waits for the next frame and draws it;
// - timings: after `expectQuote` or `expectDialog`, the next click on the given control starts
//   a clock that stops at the first frame after the page shows what was asked for;
// - quotesOf: the quotes to measure, one section of N line items each, and a one-item quote
//   to open in between.
(() => {
  if (window.__editorBench) {
    return;
  }
  const afterNextFrame = (done) =>
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => done(performance.now());
      channel.port2.postMessage(null);
    });
  const bench = { keys: [], keyWork: [], timings: [], pending: null };

  addEventListener(
    'input',
    (event) => {
      if (!(event.target instanceof Element) || !event.target.closest('.title-field')) {
        return;
      }
      const start = performance.now();
      bench.keyStart = start;
      afterNextFrame((end) => bench.keys.push(end - start));
    },
    true,
  );
  // Listened for on the window as the event bubbles, after the page's handlers on its root.
  addEventListener('input', (event) => {
    if (event.target instanceof Element && event.target.closest('.title-field')) {
      bench.keyWork.push(performance.now() - bench.keyStart);
    }
  });

  addEventListener(
    'click',
    (event) => {
      const pending = bench.pending;
      if (!pending || !(event.target instanceof Element) || !event.target.closest(pending.control)) {
        return;
      }
      bench.pending = null;
      const start = performance.now();
      const observer = new MutationObserver(() => {
        if (pending.shown()) {
          observer.disconnect();
          afterNextFrame((end) => bench.timings.push(end - start));
        }
      });
      observer.observe(document.body, { childList: true, subtree: true, characterData: true, attributes: true });
    },
    true,
  );

  // The quote titled `title` open with its count of `items` line items shown and its first
  // line item on screen.
  bench.expectQuote = (control, title, items) => {
    const shown = () => {
      const counts = [...document.querySelectorAll('.metric-copy__value')].map((value) => value.textContent);
      const first = document.querySelector('.sections input[aria-label="Item"]');
      return (
        document.querySelector('.title-field input')?.value === title &&
        counts.includes(String(items)) &&
        first !== null &&
        first.getBoundingClientRect().top < innerHeight
      );
    };
    bench.pending = { control, shown };
  };

  bench.expectDialog = (control) => {
    bench.pending = { control, shown: () => document.querySelector('.export-dialog') !== null };
  };

  const item = (size, index) => ({
    id: `i-${size}-${index}`,
    code: `BQ-${String(index + 1).padStart(4, '0')}`,
    item: `Item ${index + 1}: recessed downlight 12W, warm white`,
    supplier: 'Lumen Trading LLC',
    url: `lumen.example/products/${index + 1}`,
    quantity: (index % 12) + 1,
    price: 10.5 + index,
  });
  bench.quoteTitle = (size) => `Bench quote of ${size} items`;
  bench.quoteCode = (size) => `BENCH-${size}`;
  bench.quotesOf = (sizes) =>
    [1, ...sizes].map((size, index) => ({
      id: `q-bench-${size}`,
      title: bench.quoteTitle(size),
      code: bench.quoteCode(size),
      currency: 'AED',
      createdAt: '2026-03-01T08:00:00.000Z',
      updatedAt: `2026-03-01T08:${String(index).padStart(2, '0')}:00.000Z`,
      sections: [
        {
          id: `s-bench-${size}`,
          title: 'Bill of quantities',
          items: Array.from({ length: size }, (_, index) => item(size, index)),
        },
      ],
    }));

  window.__editorBench = bench;
})();
