declare const __RUDI_API_BASE_URL__: string;
declare const __RUDI_APP_VERSION__: string;
declare const __RUDI_BUILD_ID__: string;
declare const __RUDI_BUILD_TIME__: string;

interface RudiPageBridge {
  invoke(command: string, args?: Record<string, unknown>, options?: unknown): Promise<unknown>;
}

// eslint-disable-next-line no-var -- only a var declaration makes it a property of globalThis
declare var __RUDI_BRIDGE__: RudiPageBridge | undefined;
