export const API_BASE_URL: string = __RUDI_API_BASE_URL__.endsWith('/')
  ? __RUDI_API_BASE_URL__.slice(0, -1)
  : __RUDI_API_BASE_URL__;

export const APP_VERSION: string = __RUDI_APP_VERSION__;

export const BUILD_ID: string = __RUDI_BUILD_ID__;

export const BUILD_TIME: string = __RUDI_BUILD_TIME__;

function backendHost(baseUrl: string): string {
  try {
    return new URL(baseUrl).hostname;
  } catch {
    return baseUrl;
  }
}

export const UNREACHABLE_BACKEND_TEXT = `Could not reach RUDI Quote backend at ${backendHost(
  API_BASE_URL,
)}. Check internet connection or VPN/firewall.`;
