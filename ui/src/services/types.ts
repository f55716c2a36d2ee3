export interface LineItem {
  id: string;
  code?: string;
  item: string;
  supplier: string;
  url: string;
  quantity: number;
  price: number;
}

export interface QuoteSection {
  id: string;
  title: string;
  items: LineItem[];
}

export interface Quote {
  id: string;
  title: string;
  code: string;
  currency: string;
  createdAt: string;
  updatedAt: string;
  sections: QuoteSection[];
}

export interface QuoteSummary {
  id: string;
  title: string;
  code: string;
  currency: string;
  grandTotal: number;
  updatedAt: string;
}

export interface QuoteTombstone {
  id: string;
  deletedAt: string;
}

// One change that a sync answer asks for, as it came: the store that applies it checks it.
export type RemoteChange =
  | { kind: 'quote'; quote: unknown }
  | { kind: 'delete'; id: unknown; deletedAt: unknown };

export type DocumentType = 'indicative' | 'boq';

export interface User {
  username: string;
  display_name: string;
  role: string;
  must_change_password: boolean;
  [member: string]: unknown;
}

export interface AuthSession {
  access_token: string;
  expires_at: unknown;
  user: User;
}

export interface NewUserRequest {
  username: string;
  display_name: string;
  email?: string;
  temporary_password: string;
}

export interface UpdateManifest {
  appName: string;
  platform: string;
  version: string;
  buildCommit: string;
  filename: string;
  downloadUrl: string;
  sha256: string;
  size: number;
  releaseNotes?: string | null;
  mandatory: boolean;
}

export interface UpdateDiagnostics {
  apiBaseUrl: string;
  currentVersion: string;
  requestUrl: string;
  httpStatus: number | null;
  manifestVersion: string | null;
  decision: string;
}

export interface UpdateCheckResult {
  manifest: UpdateManifest | null;
  diagnostics: UpdateDiagnostics;
}

export interface BackendResponse {
  status: number;
  body: unknown;
}

export interface ApiRequestInit {
  method?: string;
  headers?: Record<string, string>;
  body?: string;
  // The body as a JSON value instead of its text: the desktop relay takes the value as it is,
  // so a large body is not written out and read back on the page first.
  json?: unknown;
}
