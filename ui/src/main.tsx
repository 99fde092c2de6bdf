import { render } from 'preact';
import { Cadre } from './frame/Cadre';
import './styles.css';

render(<Cadre />, document.getElementById('root')!);
