import { createLucideIcon } from 'lucide-react';

// The new-quote page: a page with a folded corner and a plus sign over its lower left edge,
// drawn on the same grid and strokes as the other icons.
export const FilePlusLeftIcon = createLucideIcon('file-plus-left', [
  ['path', { d: 'M4 22h14a2 2 0 0 0 2-2V7l-5-5H6a2 2 0 0 0-2 2v4', key: 'page' }],
  ['path', { d: 'M14 2v4a2 2 0 0 0 2 2h4', key: 'fold' }],
  ['path', { d: 'M3 15h6', key: 'plus-across' }],
  ['path', { d: 'M6 12v6', key: 'plus-upright' }],
]);
