import { memo } from 'react';
import { APP_VERSION, BUILD_ID, BUILD_TIME } from '../services/constants';

export const StatusBar = memo(function StatusBar() {
  return (
    <footer className="status-bar">
      <span className="build-label" title={`Built ${BUILD_TIME}`}>
        {`RUDI Quote ${APP_VERSION} | Build: ${BUILD_ID}`}
      </span>
    </footer>
  );
});
