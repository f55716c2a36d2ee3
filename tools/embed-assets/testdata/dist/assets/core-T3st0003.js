export function invoke(name, args = {}, options) {
  return window.__RUDI_BRIDGE__.invoke(name, args, options);
}
