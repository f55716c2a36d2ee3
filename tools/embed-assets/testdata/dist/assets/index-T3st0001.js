const root = document.getElementById('root');
const logo = document.createElement('img');
logo.src = '/assets/rudi-logo-white-T3st0004.png';
logo.alt = 'RUDI Quote';
root.append(logo);
const heading = document.createElement('h1');
heading.textContent = 'RUDI Quote';
root.append(heading);
window.fixtureInvoke = (name, args) => import('./core-T3st0003.js').then((core) => core.invoke(name, args));
