import { render } from '@testing-library/react';
import { expect, it } from 'vitest';
import { StatusBar } from './StatusBar';

it('shows the product, version and build with the build time as tooltip', () => {
  const { container } = render(<StatusBar />);
  const label = container.querySelector('.status-bar > .build-label')!;
  expect(label.textContent).toMatch(/^RUDI Quote 0\.1\.14 \| Build: [0-9a-f]{7}$/);
  expect(label.getAttribute('title')).toMatch(/^Built \d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
});
