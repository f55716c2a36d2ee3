import { decimalSum } from './decimalSum';
import { formatMoney, lineAmount, nowIso, quoteGrandTotal } from './model';
import type { DocumentType, LineItem, Quote, QuoteSection } from './types';

const CSV_MEDIA_TYPE = 'text/csv';

export function escapeHtml(value: unknown): string {
  return String(value ?? '')
    .replaceAll('&', '&amp;')
    .replaceAll('<', '&lt;')
    .replaceAll('>', '&gt;')
    .replaceAll('"', '&quot;');
}

export function exportFileName(quote: Quote): string {
  return `${quote.code || 'RUDI-Quote'}-${quote.title || 'Quote'}`.replace(/[^A-Za-z0-9._ -]/g, '').trim();
}

export function downloadName(quote: Quote, documentType: DocumentType): string {
  return `${exportFileName(quote)}${documentType === 'boq' ? ' - BOQ Advice' : ''}.csv`;
}

export function downloadFile(name: string, text: string, mediaType: string): void {
  const address = URL.createObjectURL(new Blob([text], { type: mediaType }));
  const link = document.createElement('a');
  link.href = address;
  link.download = name;
  link.click();
  URL.revokeObjectURL(address);
}

function csvCell(value: unknown): string {
  return `"${String(value ?? '').replaceAll('"', '""')}"`;
}

function csvRow(values: unknown[]): string {
  return values.map(csvCell).join(',');
}

function itemRows(quote: Quote, row: (section: QuoteSection, item: LineItem) => unknown[]): unknown[][] {
  return (quote.sections ?? []).flatMap((section) => (section.items ?? []).map((item) => row(section, item)));
}

export function buildCsv(quote: Quote, documentType: DocumentType): string {
  const rows =
    documentType === 'boq'
      ? [
          ['Section', 'Code', 'Brand', 'Order Code', 'Description', 'Quantity'],
          ...itemRows(quote, (section, item) => [
            section.title,
            item.code ?? '',
            item.supplier,
            '-',
            item.item,
            item.quantity,
          ]),
        ]
      : [
          ['Section', 'Code', 'Item', 'Supplier', 'URL', 'Quantity', 'Price', 'Total'],
          ...itemRows(quote, (section, item) => [
            section.title,
            item.code ?? '',
            item.item,
            item.supplier,
            item.url,
            item.quantity,
            item.price,
            lineAmount(item.quantity, item.price),
          ]),
        ];
  return rows.map(csvRow).join('\n');
}

function quantityOf(item: LineItem): number {
  return Number(item.quantity) || 0;
}

function sectionQuantity(section: QuoteSection): number {
  return decimalSum((section.items ?? []).map(quantityOf));
}

const BOQ_STYLE = `@page { size: A4 landscape; margin: 16mm; }
body { font-family: Arial, sans-serif; color: #161616; }
.head { display: flex; gap: 28px; align-items: center; border-bottom: 2px solid #111; padding-bottom: 14px; }
.brand { font-size: 34px; letter-spacing: 5px; font-weight: bold; }
h1 { font-size: 22px; margin: 0; }
.project { font-size: 11px; color: #555; margin-top: 8px; }
.summary { display: flex; gap: 12px; margin: 16px 0; }
.box { border: 1px solid #ccc; padding: 8px 12px; font-size: 11px; }
.bar { background: #222; color: #fff; font-size: 13px; font-weight: bold; padding: 8px 10px; margin: 14px 0 0; }
.bar span { float: right; font-weight: normal; }
table { width: 100%; border-collapse: collapse; }
th, td { border: 1px solid #d5d5d5; padding: 6px 8px; font-size: 10px; text-align: left; }
th { background: #eee; text-transform: uppercase; }
th:last-child, td:last-child { text-align: center; }`;

const INDICATIVE_STYLE = `body { font-family: Arial, sans-serif; margin: 32px; color: #111; }
h1 { margin-bottom: 4px; }
.meta { color: #555; border-bottom: 2px solid #111; padding-bottom: 16px; }
.bar { background: #242424; color: #fff; padding: 8px 10px; font-size: 14px; }
table { width: 100%; border-collapse: collapse; margin-bottom: 18px; }
th, td { border: 1px solid #d8d8d8; padding: 7px; text-align: left; font-size: 12px; }
th { background: #ededed; text-transform: uppercase; font-size: 10px; }
.grand { text-align: right; font-size: 18px; font-weight: 700; }`;

function htmlDocument(title: string, style: string, body: string): string {
  return `<!doctype html><html><head><meta charset="utf-8"><title>${title}</title><style>${style}</style></head><body>${body}</body></html>`;
}

function boqHtml(quote: Quote): string {
  const sections = quote.sections ?? [];
  const code = escapeHtml(quote.code);
  const title = escapeHtml(quote.title);
  const totalQuantity = decimalSum(sections.flatMap((section) => (section.items ?? []).map(quantityOf)));
  const sectionBlocks = sections
    .map((section) => {
      const rows = (section.items ?? [])
        .map(
          (item) =>
            `<tr><td><strong>${escapeHtml(item.code || '-')}</strong></td><td>${escapeHtml(
              item.supplier || '-',
            )}</td><td>-</td><td>${escapeHtml(item.item)}</td><td><strong>${escapeHtml(
              item.quantity,
            )}</strong></td></tr>`,
        )
        .join('');
      return `<div class="bar">${escapeHtml(section.title)}<span>${escapeHtml(
        sectionQuantity(section),
      )} units</span></div><table><thead><tr><th>Code</th><th>Brand</th><th>Order Code</th><th>Description</th><th>Qty</th></tr></thead><tbody>${rows}</tbody></table>`;
    })
    .join('');
  const body =
    `<div class="head"><div class="brand">RUDI</div><div><h1>${code} - ${title} - BOQ Advice</h1>` +
    `<div class="project">Project: ${code} | Generated: ${nowIso().slice(0, 10)}</div></div></div>` +
    `<div class="summary"><div class="box">TOTAL QUANTITY <strong>${escapeHtml(totalQuantity)}</strong></div>` +
    `<div class="box">CATEGORIES <strong>${escapeHtml(sections.length)}</strong></div></div>` +
    sectionBlocks;
  return htmlDocument(`${title} - BOQ Advice`, BOQ_STYLE, body);
}

function indicativeHtml(quote: Quote): string {
  const currency = quote.currency;
  const sectionBlocks = (quote.sections ?? [])
    .map((section) => {
      const rows = (section.items ?? [])
        .map(
          (item) =>
            `<tr><td>${escapeHtml(item.item)}</td><td>${escapeHtml(item.supplier)}</td><td>${escapeHtml(
              item.url,
            )}</td><td>${escapeHtml(item.quantity)}</td><td>${escapeHtml(
              formatMoney(item.price, currency),
            )}</td><td>${escapeHtml(formatMoney(lineAmount(item.quantity, item.price), currency))}</td></tr>`,
        )
        .join('');
      return `<div class="bar">${escapeHtml(
        section.title,
      )}</div><table><thead><tr><th>Item</th><th>Supplier</th><th>URL</th><th>Qty</th><th>Price</th><th>Total</th></tr></thead><tbody>${rows}</tbody></table>`;
    })
    .join('');
  const body =
    `<h1>${escapeHtml(quote.title)}</h1><div class="meta">${escapeHtml(quote.code)} | ${escapeHtml(currency)}</div>` +
    sectionBlocks +
    `<div class="grand">Grand Total: ${escapeHtml(formatMoney(quoteGrandTotal(quote), currency))}</div>`;
  return htmlDocument(escapeHtml(quote.code), INDICATIVE_STYLE, body);
}

export function buildPrintHtml(quote: Quote, documentType: DocumentType): string {
  return documentType === 'boq' ? boqHtml(quote) : indicativeHtml(quote);
}

export function downloadQuoteCsv(quote: Quote, documentType: DocumentType): string {
  downloadFile(downloadName(quote, documentType), buildCsv(quote, documentType), CSV_MEDIA_TYPE);
  return 'Downloaded from browser';
}

export function openPrintView(quote: Quote, documentType: DocumentType): string {
  const view = window.open('', '_blank');
  if (view) {
    view.document.write(buildPrintHtml(quote, documentType));
    view.document.close();
    view.focus();
    view.print();
  }
  return 'Opened browser print view';
}
